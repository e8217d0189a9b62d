// A notification area for the tests on Xvfb, which has none: it takes the system tray selection of the
// screen as a panel does, docks every icon that asks (the XEmbed system tray protocol) into a strip at
// the top right of the screen, and writes "ready" and then "docked <window>" lines on its output.
//   korvel_test_tray_host
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long kRequestDock = 0;
constexpr long kEmbeddedNotify = 0;
constexpr int kIconSize = 22;
constexpr int kPad = 4;

void SendClientMessage(Display* display, Window to, long mask, Window window, Atom type,
                       std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;
    for (long value : data)
        event.xclient.data.l[i++] = value;
    XSendEvent(display, to, False, mask, &event);
}

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = 6 * (kIconSize + kPad) + kPad;
    const int height = kIconSize + 2 * kPad;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x2b4f73;
    const Window host =
        XCreateWindow(display, root, DisplayWidth(display, screen) - width, 0, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, host);

    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Atom selection = XInternAtom(display, selectionName.c_str(), False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom xembed = XInternAtom(display, "_XEMBED", False);
    XSetSelectionOwner(display, selection, host, CurrentTime);
    if (XGetSelectionOwner(display, selection) != host) {
        std::fprintf(stderr, "another notification area runs on this display\n");
        return 1;
    }
    // Clients that wait for a notification area learn of this one from the MANAGER message.
    SendClientMessage(display, root, StructureNotifyMask, root, XInternAtom(display, "MANAGER", False),
                      {CurrentTime, long(selection), long(host)});
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    // Icons stand in the order they came; one that goes away leaves its place to the next.
    std::vector<Window> icons;
    XSelectInput(display, host, SubstructureNotifyMask);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify) {
            icons.erase(std::remove(icons.begin(), icons.end(), event.xdestroywindow.window), icons.end());
            for (size_t i = 0; i < icons.size(); ++i)
                XMoveWindow(display, icons[i], kPad + int(i) * (kIconSize + kPad), kPad);
            XSync(display, False);
            continue;
        }
        if (event.type != ClientMessage || event.xclient.message_type != opcode ||
            event.xclient.data.l[1] != kRequestDock)
            continue;
        const Window icon = Window(event.xclient.data.l[2]);
        XReparentWindow(display, icon, host, kPad + int(icons.size()) * (kIconSize + kPad), kPad);
        XResizeWindow(display, icon, kIconSize, kIconSize);
        XMapRaised(display, icon);
        // The embedder's greeting: time, "embedded notify", detail, the embedder, protocol version 0.
        SendClientMessage(display, icon, NoEventMask, icon, xembed, {CurrentTime, kEmbeddedNotify, 0, long(host), 0});
        XSync(display, False);
        icons.push_back(icon);
        std::printf("docked %lu\n", icon);
        std::fflush(stdout);
    }
}
