// x11shot.cpp: takes a screenshot of an X display as a PNG.
//
//   x11shot OUT.png                the whole screen
//   x11shot --window ID OUT.png    only the area of that window (decimal or 0x hex id)
//   x11shot --fast ...             quicker, larger PNG (for screenshots that are only checked)
//   x11shot --probe                exit status 0 once the display answers
//
// The window's area is read from the root window, so the picture is what the
// screen shows there, cropped to the window; parts off the screen are left out.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "png_image.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: x11shot [--fast] [--window ID] OUT.png\n"
                 "       x11shot --probe\n");
    return 2;
}

// Position of the lowest set bit of a colour mask and the mask's width in bits.
void MaskShape(unsigned long mask, int& shift, int& bits)
{
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}

uint8_t Channel(unsigned long pixel, int shift, int bits)
{
    if (bits == 0) return 0;
    const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    return uint8_t(value * 255 / ((1ul << bits) - 1));
}

// Converts an XImage of a true colour visual to RGB.
shot::Image ToRgb(XImage* ximage)
{
    shot::Image image = shot::MakeImage(ximage->width, ximage->height, 0);
    int rShift, rBits, gShift, gBits, bShift, bBits;
    MaskShape(ximage->red_mask, rShift, rBits);
    MaskShape(ximage->green_mask, gShift, gBits);
    MaskShape(ximage->blue_mask, bShift, bBits);
    for (int y = 0; y < ximage->height; ++y) {
        for (int x = 0; x < ximage->width; ++x) {
            const unsigned long pixel = XGetPixel(ximage, x, y);
            uint8_t* out = image.At(x, y);
            out[0] = Channel(pixel, rShift, rBits);
            out[1] = Channel(pixel, gShift, gBits);
            out[2] = Channel(pixel, bShift, bBits);
        }
    }
    return image;
}

int Capture(Display* display, Window window, const char* outPath, int compression)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes(display, root, &rootAttributes);
    int x = 0, y = 0, width = rootAttributes.width, height = rootAttributes.height;
    if (window != root) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) {
            std::fprintf(stderr, "x11shot: no window 0x%lx\n", window);
            return 1;
        }
        Window child;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        width = attributes.width;
        height = attributes.height;
        // Keep to the part of the window that lies on the screen.
        if (x < 0) { width += x; x = 0; }
        if (y < 0) { height += y; y = 0; }
        if (x + width > rootAttributes.width) width = rootAttributes.width - x;
        if (y + height > rootAttributes.height) height = rootAttributes.height - y;
        if (width <= 0 || height <= 0) {
            std::fprintf(stderr, "x11shot: window 0x%lx is off the screen\n", window);
            return 1;
        }
    }
    if (rootAttributes.visual->c_class != TrueColor) {
        std::fprintf(stderr, "x11shot: the screen is not a true colour screen\n");
        return 1;
    }
    XImage* ximage = XGetImage(display, root, x, y, unsigned(width), unsigned(height), AllPlanes,
                               ZPixmap);
    if (!ximage) {
        std::fprintf(stderr, "x11shot: XGetImage failed\n");
        return 1;
    }
    const shot::Image image = ToRgb(ximage);
    XDestroyImage(ximage);
    std::string error;
    if (!shot::WritePng(outPath, image, error, compression)) {
        std::fprintf(stderr, "x11shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// A failed request (a window that went away) ends the tool with a message
// instead of Xlib's default abort text.
int OnXError(Display* display, XErrorEvent* event)
{
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "x11shot: X error: %s\n", text);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    bool probe = false;
    int compression = 6;
    const char* windowArg = nullptr;
    const char* outPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--probe") == 0) {
            probe = true;
        } else if (std::strcmp(argv[i], "--fast") == 0) {
            compression = 1;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            windowArg = argv[++i];
        } else if (argv[i][0] != '-' && !outPath) {
            outPath = argv[i];
        } else {
            return Usage();
        }
    }
    if (!probe && !outPath) return Usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (!probe)
            std::fprintf(stderr, "x11shot: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    int status = 0;
    if (!probe) {
        XSetErrorHandler(OnXError);
        Window window = DefaultRootWindow(display);
        if (windowArg) {
            char* end = nullptr;
            window = Window(std::strtoul(windowArg, &end, 0));
            if (!end || *end != '\0' || window == 0) {
                XCloseDisplay(display);
                return Usage();
            }
        }
        status = Capture(display, window, outPath, compression);
    }
    XCloseDisplay(display);
    return status;
}
