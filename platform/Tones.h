#pragma once

#include <QByteArray>
#include <QList>

class QAudioFormat;

// Audible tones: a sequence of plain tones generated here and played through the default audio output.
// Playing never waits for the sound, and a machine without an audio output stays silent without a word:
// a reminder must not fail because nobody can hear it. Tests record the sequences instead.
namespace Tones {

struct Tone {
    int frequencyHz = 0;
    int durationMs = 0;
    bool operator==(const Tone&) const = default;
};
using Sequence = QList<Tone>;

// Starts the sequence and returns at once; a sequence still sounding is cut off by the new one.
void Play(const Sequence& tones);

// From Record until StopRecording, Play keeps each sequence instead of sounding it.
void Record();
void StopRecording();
QList<Sequence> Recorded();

// The samples of the sequence in the given format (8, 16 or 32-bit integers or floats, any rate and
// number of channels). Each tone fades in and out over a few milliseconds so the steps do not click.
QByteArray Render(const Sequence& tones, const QAudioFormat& format);

} // namespace Tones
