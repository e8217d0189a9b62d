#include "Tones.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

std::optional<QList<Tones::Sequence>> g_recorded;

// The one sequence that sounds now; the sink and its buffer go together when it has played.
struct Playing {
    QPointer<QAudioSink> sink;
    QPointer<QBuffer> buffer;
};
Playing g_playing;

void StopPlaying() {
    // Taken first: stopping the sink reports its new state, and that report must find nothing to stop.
    const Playing playing = std::exchange(g_playing, Playing{});
    if (playing.sink) {
        playing.sink->stop();
        playing.sink->deleteLater();
    }
    if (playing.buffer)
        playing.buffer->deleteLater();
}

// Where no sound server runs, the sound layer writes warnings of its own once the program looks for an
// audio output, also later and from its own thread. A missing sound is not worth a word, so from the first
// tone on those lines are kept out of the output; every other line goes on as before.
QtMessageHandler g_previousHandler = nullptr;

void QuietSoundServer(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("PulseAudioService"))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QAudioDevice DefaultOutput() {
    static const bool quiet = [] {
        g_previousHandler = qInstallMessageHandler(QuietSoundServer);
        return true;
    }();
    Q_UNUSED(quiet);
    return QMediaDevices::defaultAudioOutput();
}

void WriteSample(char* out, QAudioFormat::SampleFormat format, double value) {
    switch (format) {
    case QAudioFormat::UInt8:
        *reinterpret_cast<quint8*>(out) = quint8(qRound(128 + value * 127));
        break;
    case QAudioFormat::Int16:
        *reinterpret_cast<qint16*>(out) = qint16(qRound(value * 32767));
        break;
    case QAudioFormat::Int32:
        *reinterpret_cast<qint32*>(out) = qint32(qRound64(value * 2147483647.0));
        break;
    case QAudioFormat::Float:
        *reinterpret_cast<float*>(out) = float(value);
        break;
    default:
        break;
    }
}

} // namespace

namespace Tones {

QByteArray Render(const Sequence& tones, const QAudioFormat& format) {
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const int bytesPerSample = format.bytesPerSample();
    if (rate <= 0 || channels <= 0 || bytesPerSample <= 0)
        return {};
    constexpr double kVolume = 0.5;
    const int fade = rate * 5 / 1000; // 5 ms
    QByteArray data;
    for (const Tone& tone : tones) {
        const int frames = int(qint64(rate) * tone.durationMs / 1000);
        const qsizetype start = data.size();
        data.resize(start + qsizetype(frames) * channels * bytesPerSample);
        char* out = data.data() + start;
        for (int i = 0; i < frames; ++i) {
            const double envelope =
                std::min({1.0, double(i) / std::max(fade, 1), double(frames - 1 - i) / std::max(fade, 1)});
            const double value = kVolume * envelope * std::sin(2 * M_PI * tone.frequencyHz * i / rate);
            for (int c = 0; c < channels; ++c, out += bytesPerSample)
                WriteSample(out, format.sampleFormat(), value);
        }
    }
    return data;
}

void Play(const Sequence& tones) {
    if (g_recorded) {
        g_recorded->append(tones);
        return;
    }
    StopPlaying();
    const QAudioDevice device = DefaultOutput();
    if (device.isNull())
        return; // no audio output on this machine: the reminder goes on without sound
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    const QByteArray samples = Render(tones, format);
    if (samples.isEmpty())
        return;

    auto* buffer = new QBuffer;
    buffer->setData(samples);
    buffer->open(QIODevice::ReadOnly);
    auto* sink = new QAudioSink(device, format);
    g_playing = {sink, buffer};
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        // Played to the end, or the device went away: either way the sequence is over.
        if ((state == QAudio::IdleState || state == QAudio::StoppedState) && g_playing.sink == sink)
            StopPlaying();
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError)
        StopPlaying();
}

void Record() {
    g_recorded.emplace();
}

void StopRecording() {
    g_recorded.reset();
}

QList<Sequence> Recorded() {
    return g_recorded.value_or(QList<Sequence>{});
}

} // namespace Tones
