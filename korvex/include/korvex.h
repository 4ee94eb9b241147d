/* korvex.h: the public C interface of the Korvex 2D engine.
 *
 * This header is the single source of truth for both sides of the engine
 * boundary: the engine library (korvex.dll, an ELF shared object on Linux)
 * implements the procedures declared under "The procedures", and the game looks
 * every one of them up by name at start-up. Any other engine that implements these
 * procedures with the behaviour documented here can stand in for ours (the
 * recording test engine does).
 *
 * Conventions
 * - Plain C: no exceptions and no C++ types cross this interface.
 * - Handles (kvx_texture, kvx_widget) are opaque and owned by the engine.
 *   A null handle means "none"; every procedure accepts null and does nothing.
 * - Coordinates are float pixels on the logical 1024 x 768 screen, origin at
 *   the top left, y growing downwards, whatever the window's real size.
 * - Colours are 0xRRGGBB; alpha is 0 (invisible) to 255 (opaque).
 * - One thread: the load, draw, timer and widget event procedures are called
 *   one at a time, never nested, on the thread that called engine_start.
 * - Failures never crash: they give a null handle or a zero result and one
 *   line in the engine's log (standard error).
 */
#ifndef KORVEX_H
#define KORVEX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#  define KVX_EXPORT __declspec(dllexport)
#else
#  define KVX_EXPORT __attribute__((visibility("default")))
#endif

/* ---- Records the game reaches into ------------------------------------- */

/* An in-memory file. The caller owns the record; the engine owns Memory once
 * mem_LoadFromFile or mem_Get has filled it. */
typedef struct kvx_memory {
    uint8_t *Memory;   /* data pointer, null when empty */
    uint32_t Size;     /* bytes at Memory */
    uint32_t Position; /* read position, always 0..Size */
} kvx_memory;

/* A timer created by timer_Add. The engine owns it; the caller may rewrite
 * Interval at any time: the new period applies from the following call. */
typedef struct kvx_timer {
    int32_t Active;    /* 1 while the timer runs */
    uint32_t Interval; /* period in milliseconds (0 is treated as 1) */
} kvx_timer;

typedef struct kvx_texture kvx_texture; /* opaque texture */
typedef struct kvx_widget kvx_widget;   /* opaque widget */

/* A font created by font_LoadFromMemory. Pages[i] is the texture of glyph
 * page i; the caller may replace a page with a texture of the same layout
 * (white glyphs on transparent, same size), which the engine then draws. */
typedef struct kvx_font {
    int32_t Count;         /* number of pages */
    kvx_texture **Pages;   /* Count page textures */
} kvx_font;

/* A rectangle: four floats, passed by reference. */
typedef struct kvx_rect {
    float X, Y, W, H;
} kvx_rect;

/* Procedure types handed to the engine. */
typedef void (*kvx_proc)(void);                                 /* load, draw, timer */
typedef void (*kvx_event_proc)(kvx_widget *widget, int32_t code); /* widget event */

/* ---- Codes and flags ----------------------------------------------------- */

/* engine_device kinds */
#define KVX_DEVICE_LOAD 3 /* procedure called once, before the first frame */
#define KVX_DEVICE_DRAW 4 /* procedure called for every frame */

/* engine_disable options */
#define KVX_PAUSE_UNFOCUSED 0x200 /* stop timers and frames while the window has no focus
                                     (on by default; the game turns it off so play goes on) */

/* engine_output queries */
#define KVX_OUTPUT_FPS 700 /* frames per second measured over the last second */

/* key codes for key_Press */
#define KVX_KEY_ESCAPE 1

/* mouse buttons */
#define KVX_MOUSE_LEFT 0
#define KVX_MOUSE_MIDDLE 1
#define KVX_MOUSE_RIGHT 2

/* widget event codes */
#define KVX_EVENT_OVER 0  /* raised on every gui_Calc while the pointer is over the widget */
#define KVX_EVENT_CLICK 3 /* left button pressed and released on the widget */

/* sprite flags (spr_sDraw, spr_aDraw) */
#define KVX_SPR_MIRROR 0x000001 /* mirror the picture horizontally */
#define KVX_SPR_BLEND 0x100000  /* alpha blending with the texture's alpha and the alpha argument */
/* Without KVX_SPR_BLEND the sprite is still drawn with its texture's alpha
 * (colour-keyed pixels stay transparent) and the alpha argument. */

/* rectangle flags (prim_Rect) */
#define KVX_RECT_OUTLINE 0x00000 /* one-pixel outline inside the rectangle's bounds */
#define KVX_RECT_FILL 0x10000    /* filled */

/* text flags (text_DrawEx, text_DrawInRectEx) */
#define KVX_TEXT_LEFT 0   /* text starts at x */
#define KVX_TEXT_CENTER 2 /* text centred on x (text_DrawEx) or on the rectangle (text_DrawInRectEx) */

/* tex_LoadFromMemory flags; the game passes 1074 = all four */
#define KVX_TEX_CLAMP 0x002      /* frames do not bleed into each other at their edges */
#define KVX_TEX_LINEAR 0x010     /* linear filtering when scaled (else nearest) */
#define KVX_TEX_KEEP_DATA 0x020  /* accepted for compatibility; pixels are always kept by the engine */
#define KVX_TEX_COLOR_KEY 0x400  /* pixels equal to the transparent colour become fully transparent */

/* Largest texture side accepted; larger images give no texture. */
#define KVX_TEX_MAX_SIDE 8192

/* Largest file mem_LoadFromFile reads (256 MiB); a larger one is refused
 * before any of it is read. */
#define KVX_MEM_MAX_FILE (256u * 1024u * 1024u)

/* ---- The font file (engine.pak) ------------------------------------------
 * All integers little-endian.
 *   offset 0   4 bytes  magic "KVXF"
 *          4   u16      version, 1
 *          6   u16      page count P (1..16)
 *          8   u16      line height in pixels (distance from line to line)
 *         10   u16      base line: pixels from the top of a line to the base line
 *         12   u32      glyph count G (1..65536)
 *         16   P times: u32 length L, then L bytes of one PNG page image
 *                       (white glyphs on transparent)
 *         then G glyph records of 20 bytes, sorted by code point ascending:
 *              u32 code point, u16 page, u16 x, u16 y, u16 width, u16 height
 *              (the glyph's box in the page), i16 offset x, i16 offset y
 *              (where the box goes relative to the pen position and the top
 *              of the line), i16 advance (pen movement after the glyph).
 * Nothing follows the last glyph. A file that breaks any of these rules, or a
 * glyph box outside its page, gives no font. Texts are UTF-8; a character the
 * font lacks is drawn as '?' when the font has it, else skipped.
 */
#define KVX_FONT_MAGIC "KVXF"
#define KVX_FONT_VERSION 1

/* ---- The procedures --------------------------------------------------------
 * One declaration a line, its documentation beside it or directly above it.
 * The engine exports them; the game never calls these prototypes but looks
 * each one up by name into a procedure variable of type kvx_<name>_fn. */

#ifdef KVX_IMPLEMENTATION
#  define KVX_API KVX_EXPORT
#else
#  define KVX_API
#endif

/* The engine and its window. */
KVX_API void engine_device(int32_t kind, kvx_proc proc); /* KVX_DEVICE_LOAD sets the load procedure, KVX_DEVICE_DRAW the draw procedure */
/* Opens the window (caption and size set before), calls the load procedure
 * once, then runs frames and timers until engine_stop or the window is closed;
 * then returns. When the window cannot open (no display, a video driver that
 * cannot start, no renderer) it returns at once without calling the load
 * procedure, after one log line with the reason: a caller learns that the loop
 * never ran from its load procedure not having been called. Without DISPLAY
 * and WAYLAND_DISPLAY it does not open a window that nobody sees: the
 * windowless video drivers (offscreen, dummy) are used only when
 * SDL_VIDEODRIVER names them. parent: a native parent window, 0 for none
 * (ignored here); flags: reserved, 0. */
KVX_API void engine_start(int32_t parent, int32_t flags);
KVX_API void engine_stop(void);                         /* asks the loop to end after the current callback */
KVX_API void engine_disable(uint32_t options);          /* turns options off (KVX_PAUSE_UNFOCUSED) */
KVX_API int32_t engine_output(int32_t query);           /* KVX_OUTPUT_FPS: frames per second; other queries give 0 */
KVX_API void wnd_SetCaption(const char *text);          /* window caption (copied) */
KVX_API void wnd_ShowCursor(int32_t show);              /* 1 shows the system pointer over the window, 0 hides it */
/* Logical screen size; vsync 1 waits for the display where it can (the engine
 * also limits frames itself); fullscreen 1 starts in borderless desktop full
 * screen; reserved 0. Alt+Enter and F11 toggle full screen at any time. */
KVX_API void scr_SetOptions(int32_t width, int32_t height, int32_t vsync, int32_t fullscreen, int32_t reserved);

/* Timers. A timer calls proc every interval ms on a fixed schedule: each call
 * is due one Interval after the previous due time, with Interval as it stands
 * when that call comes due (a rewrite between two calls moves the next one).
 * After a stall at most 3 late calls are made, then the schedule restarts from
 * now. Never freed. */
KVX_API kvx_timer *timer_Add(kvx_proc proc, uint32_t interval);

/* Keyboard and mouse. */
KVX_API int32_t key_Press(int32_t key);                 /* 1 when the key was pressed since the last key_ClearState */
KVX_API void key_ClearState(void);                      /* forgets key presses */
KVX_API int32_t mouse_Down(int32_t button);             /* 1 while the button is held */
KVX_API void mouse_ClearState(void);                    /* forgets button clicks seen so far (held buttons stay held) */

/* The log. */
KVX_API void log_Add(const char *text, int32_t flags);  /* one line on standard error; flags 1 prefixes the seconds since start, 0 writes the text alone */

/* Memory files. */
/* Reads the whole file into mem (Position 0). A missing or unreadable file,
 * anything but a regular file (a folder, a FIFO, a device), or one larger than
 * KVX_MEM_MAX_FILE leaves mem empty (Size 0) and logs it. Reading an unchanged
 * file again gives the same Memory as before, so callers only read from it. */
KVX_API void mem_LoadFromFile(kvx_memory *mem, const char *path);
KVX_API void mem_Get(void **data, uint32_t size);       /* allocates size bytes (zeroed) into data; null on failure */
KVX_API uint32_t mem_Seek(kvx_memory *mem, int32_t offset, int32_t mode); /* mode 0 from the start, 1 from the end (backwards), 2 from the current position; clamped to 0..Size; returns the position */
KVX_API uint32_t mem_Read(kvx_memory *mem, void *buffer, uint32_t count); /* copies at most Size - Position bytes, advances, returns the number copied */

/* Textures. */
KVX_API kvx_texture *tex_LoadFromMemory(kvx_memory *mem, const char *ext, uint32_t transparent, uint32_t flags); /* decodes the PNG in mem ("png"); null and a log line when it does not decode or a side exceeds KVX_TEX_MAX_SIDE */
KVX_API void tex_SetFrameSize(kvx_texture **texture, int32_t width, int32_t height); /* cuts the texture into w x h frames, numbered from 1 left to right, then top to bottom */

/* Drawing, inside the draw procedure. */
KVX_API void spr_sDraw(kvx_texture *tex, float x, float y, float w, float h, float angle, int32_t alpha, uint32_t flags); /* the whole texture (its first frame is not used) stretched to w x h at x, y, rotated angle degrees clockwise about its centre */
/* Frame number frame of the texture, otherwise as spr_sDraw; frame 0 draws
 * frame 1, a frame past the last wraps round (frame 10 of 9 is 1). A texture
 * with no frame size has one frame, the whole. */
KVX_API void spr_aDraw(kvx_texture *tex, float x, float y, float w, float h, float angle, int32_t frame, int32_t alpha, uint32_t flags);
KVX_API void prim_Rect(float x, float y, float w, float h, uint32_t colour, int32_t alpha, uint32_t flags); /* a filled or outlined rectangle (KVX_RECT_FILL, KVX_RECT_OUTLINE) */
KVX_API void batch2d_Begin(void);                       /* opens a group of draws; call order is kept */
KVX_API void batch2d_End(void);                         /* closes the group batch2d_Begin opened */

/* Fonts and text. */
KVX_API kvx_font *font_LoadFromMemory(kvx_memory *mem); /* reads a font file (format above); null on any fault */
/* One line of text, y its top; scale multiplies the glyphs, step adds pixels
 * between letters; colour tints the white glyphs; line feeds start a new line. */
KVX_API void text_DrawEx(kvx_font *font, float x, float y, float scale, float step, const char *text, int32_t alpha, uint32_t colour, uint32_t flags);
/* Wraps at blanks to rect's width, honours line feeds (two give an empty
 * line), draws no line whose bottom lies below rect's bottom. */
KVX_API void text_DrawInRectEx(kvx_font *font, const kvx_rect *rect, const char *text, float scale, float step, int32_t alpha, uint32_t colour, uint32_t flags);

/* Widgets. The first argument of the gui_Set procedures is the parent widget,
 * 0 for the screen. */
/* An image widget: frame 1 normally, 2 under the pointer, 3 while the left
 * button is held on it, where the texture has those frames; dimmed when
 * disabled. proc may be null. */
KVX_API kvx_widget *gui_AddImage(kvx_texture *tex, float x, float y, float w, float h, int32_t alpha, int32_t visible, int32_t enabled, kvx_event_proc proc);
/* A check box: frame 1 unchecked, 2 checked, the caption right of the box.
 * hidden 0 shows it; checked 1 starts it checked; disabled 0 enables it. A
 * click toggles it, then raises KVX_EVENT_CLICK. */
KVX_API kvx_widget *gui_AddCheckBox(kvx_texture *tex, float x, float y, float w, float h, int32_t alpha, int32_t hidden, int32_t checked, int32_t disabled, kvx_font *font, const char *caption, uint32_t colour, int32_t captionAlpha, kvx_event_proc proc);
KVX_API void gui_SetTexture(kvx_widget *parent, kvx_widget *widget, kvx_texture *tex); /* the widget's picture */
KVX_API void gui_SetPosition(kvx_widget *parent, kvx_widget *widget, float x, float y, float w, float h); /* moves and sizes the widget */
KVX_API void gui_SetAlpha(kvx_widget *parent, kvx_widget *widget, int32_t alpha); /* the widget's alpha */
KVX_API void gui_SetVisible(kvx_widget *parent, kvx_widget *widget, int32_t visible); /* 1 shows the widget, 0 hides it */
KVX_API void gui_SetEnable(kvx_widget *parent, kvx_widget *widget, int32_t enabled); /* 1 enables the widget, 0 disables it */
KVX_API void gui_Draw(void);                            /* draws the visible widgets in creation order */
KVX_API void gui_Calc(void);                            /* delivers pointer-over and click events to the topmost visible, enabled widget under the pointer, one at a time */

/* ---- The binding table -------------------------------------------------------
 * KVX_PROCS(X) expands X(return type, name, parameter list) once per procedure
 * above, in the same order; the game builds its procedure variables from it.
 * tests/engine_header/ checks it against the declarations: the same names in
 * the same order, and each entry's type that of its declaration. */
#define KVX_PROCS(X)                                                                           \
    X(void, engine_device, (int32_t kind, kvx_proc proc))                                      \
    X(void, engine_start, (int32_t parent, int32_t flags))                                     \
    X(void, engine_stop, (void))                                                               \
    X(void, engine_disable, (uint32_t options))                                                \
    X(int32_t, engine_output, (int32_t query))                                                 \
    X(void, wnd_SetCaption, (const char *text))                                                \
    X(void, wnd_ShowCursor, (int32_t show))                                                    \
    X(void, scr_SetOptions, (int32_t width, int32_t height, int32_t vsync, int32_t fullscreen, \
                             int32_t reserved))                                                \
    X(kvx_timer *, timer_Add, (kvx_proc proc, uint32_t interval))                              \
    X(int32_t, key_Press, (int32_t key))                                                       \
    X(void, key_ClearState, (void))                                                            \
    X(int32_t, mouse_Down, (int32_t button))                                                   \
    X(void, mouse_ClearState, (void))                                                          \
    X(void, log_Add, (const char *text, int32_t flags))                                        \
    X(void, mem_LoadFromFile, (kvx_memory * mem, const char *path))                            \
    X(void, mem_Get, (void **data, uint32_t size))                                             \
    X(uint32_t, mem_Seek, (kvx_memory * mem, int32_t offset, int32_t mode))                    \
    X(uint32_t, mem_Read, (kvx_memory * mem, void *buffer, uint32_t count))                    \
    X(kvx_texture *, tex_LoadFromMemory, (kvx_memory * mem, const char *ext,                   \
                                          uint32_t transparent, uint32_t flags))               \
    X(void, tex_SetFrameSize, (kvx_texture * *texture, int32_t width, int32_t height))         \
    X(void, spr_sDraw, (kvx_texture * tex, float x, float y, float w, float h, float angle,    \
                        int32_t alpha, uint32_t flags))                                        \
    X(void, spr_aDraw, (kvx_texture * tex, float x, float y, float w, float h, float angle,    \
                        int32_t frame, int32_t alpha, uint32_t flags))                         \
    X(void, prim_Rect, (float x, float y, float w, float h, uint32_t colour, int32_t alpha,    \
                        uint32_t flags))                                                       \
    X(void, batch2d_Begin, (void))                                                             \
    X(void, batch2d_End, (void))                                                               \
    X(kvx_font *, font_LoadFromMemory, (kvx_memory * mem))                                     \
    X(void, text_DrawEx, (kvx_font * font, float x, float y, float scale, float step,          \
                          const char *text, int32_t alpha, uint32_t colour, uint32_t flags))   \
    X(void, text_DrawInRectEx, (kvx_font * font, const kvx_rect *rect, const char *text,       \
                                float scale, float step, int32_t alpha, uint32_t colour,       \
                                uint32_t flags))                                               \
    X(kvx_widget *, gui_AddImage, (kvx_texture * tex, float x, float y, float w, float h,      \
                                   int32_t alpha, int32_t visible, int32_t enabled,            \
                                   kvx_event_proc proc))                                       \
    X(kvx_widget *, gui_AddCheckBox, (kvx_texture * tex, float x, float y, float w, float h,   \
                                      int32_t alpha, int32_t hidden, int32_t checked,          \
                                      int32_t disabled, kvx_font *font, const char *caption,   \
                                      uint32_t colour, int32_t captionAlpha,                   \
                                      kvx_event_proc proc))                                    \
    X(void, gui_SetTexture, (kvx_widget * parent, kvx_widget * widget, kvx_texture * tex))     \
    X(void, gui_SetPosition, (kvx_widget * parent, kvx_widget * widget, float x, float y,      \
                              float w, float h))                                               \
    X(void, gui_SetAlpha, (kvx_widget * parent, kvx_widget * widget, int32_t alpha))           \
    X(void, gui_SetVisible, (kvx_widget * parent, kvx_widget * widget, int32_t visible))       \
    X(void, gui_SetEnable, (kvx_widget * parent, kvx_widget * widget, int32_t enabled))        \
    X(void, gui_Draw, (void))                                                                  \
    X(void, gui_Calc, (void))

/* Procedure pointer types: kvx_engine_start_fn and so on. */
#define KVX_DECLARE_FN_TYPE(ret, name, params) typedef ret(*kvx_##name##_fn) params;
KVX_PROCS(KVX_DECLARE_FN_TYPE)
#undef KVX_DECLARE_FN_TYPE

#ifdef __cplusplus
}
#endif

#endif /* KORVEX_H */
