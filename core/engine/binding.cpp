// binding.cpp: the engine's procedures bound by name from the library at
// start-up. The game calls the procedures of korvex.h through the typed
// variables of binding.h; the library's other exports are bound into the
// untyped variables below, which the game never calls.
#include "core/engine/binding.h"

#include <cstdio>

#include <iterator>
#include <type_traits>

#include "core/engine/os.h"

// Turns the names of the engine's exports into callable function pointers when the program starts.
// One constant table pairs each export's name with a small function that writes its variable in
// eng:: and another that tests it, so variables of many different types can be filled by a single
// loop. LoadEngine opens the library, keeps its handle here and runs that loop;
// FirstMissingCalledProcedure then walks the same table for a required name that stayed empty. The
// eng:: variables are shared by the whole program, so LoadEngine has to come before any call
// through them, with the check for missing names between the two.
void* EngineLibrary = nullptr;

namespace eng {
// The engine exports the game binds and never calls (zero, that is empty,
// until LoadEngine fills them).
using UncalledProcedure = void (*)();

// All of these share the placeholder type void (*)(), which says nothing about the real
// parameters, so none can be called properly as it stands. To start using one, declare it in
// binding.h with its true signature, remove it here, since one eng:: name cannot have two types,
// and change its table row from BOUND to CALLED.
UncalledProcedure engine_handle, engine_enable;
UncalledProcedure mem_Clear, mem_FreeStrList, mem_SaveToFile, mem_Write, mem_SetSize, mem_Free;
UncalledProcedure wnd_SetSize, wnd_SetPos;
UncalledProcedure scr_Clear, scr_Flush, scr_SetVSync, scr_SetFSAA, scr_CorrectResolution,
    scr_ReadPixels;
UncalledProcedure ini_LoadFromFile, ini_SaveToFile, ini_Add, ini_Del, ini_Clear, ini_IsSection,
    ini_IsKey, ini_ReadKeyStr, ini_ReadKeyInt, ini_ReadKeyFloat, ini_ReadKeyBool, ini_WriteKeyStr,
    ini_WriteKeyInt, ini_WriteKeyFloat, ini_WriteKeyBool;
UncalledProcedure timer_Del, timer_GetTicks, timer_Reset;
UncalledProcedure mouse_X, mouse_Y, mouse_DX, mouse_DY, mouse_Up, mouse_Click, mouse_DblClick,
    mouse_Wheel, mouse_Lock;
UncalledProcedure key_Down, key_Up, key_Last, key_BeginReadText, key_GetText, key_EndReadText;
UncalledProcedure joy_Init, joy_GetInfo, joy_AxisPos, joy_Down, joy_Up, joy_Press, joy_ClearState;
UncalledProcedure tex_Add, tex_Del, tex_Create, tex_CreateZero, tex_LoadFromFile, tex_SetMask,
    tex_SetData, tex_GetData, tex_Filter, tex_SetAnisotropy;
UncalledProcedure atlas_Add, atlas_Del, atlas_GetFrameCoord, atlas_InsertFromTexture,
    atlas_InsertFromFile, atlas_InsertFromMemory;
// The variable's name is also the text looked up in the library, so names without a group prefix,
// like these two, must stay exactly as the library exports them.
UncalledProcedure Set2DMode, Set3DMode;
UncalledProcedure zbuffer_SetDepth, zbuffer_Clear;
UncalledProcedure scissor_Begin, scissor_End;
UncalledProcedure rtarget_Add, rtarget_Del, rtarget_Set;
UncalledProcedure fx_SetBlendMode, fx_SetColorMode, fx_SetColorMask;
UncalledProcedure fx2d_SetColor, fx2d_SetVCA, fx2d_SetVertexes, fx2d_SetScale;
UncalledProcedure cam2d_Set, cam2d_Get;
UncalledProcedure batch2d_Flush;
UncalledProcedure prim_Pixel, prim_Line, prim_Circle, prim_Ellipse, prim_TriList;
UncalledProcedure sengine2d_AddSprite, sengine2d_DelSprite, sengine2d_ClearAll, sengine2d_Set,
    sengine2d_Draw, sengine2d_Proc;
UncalledProcedure spr_tDraw, spr_cDraw;
UncalledProcedure tiles_Draw, sgrid2d_Draw, agrid2d_Draw, cgrid2d_Draw;
UncalledProcedure pengine2d_Set, pengine2d_Get, pengine2d_Draw, pengine2d_Proc,
    pengine2d_AddEmitter, pengine2d_DelEmitter, pengine2d_ClearAll;
UncalledProcedure emitter2d_Add, emitter2d_Del, emitter2d_LoadFromFile, emitter2d_LoadFromMemory,
    emitter2d_Init, emitter2d_Free, emitter2d_Draw, emitter2d_Proc;
UncalledProcedure font_Add, font_Del, font_LoadFromFile;
UncalledProcedure text_Draw, text_DrawInRect, text_GetWidth, text_GetHeight, textFx_SetLength;
UncalledProcedure snd_Init, snd_Free, snd_Add, snd_Del, snd_LoadFromFile, snd_LoadFromMemory,
    snd_Play, snd_Stop, snd_SetPos, snd_SetVolume, snd_SetSpeed, snd_Get, snd_PlayFile,
    snd_PauseFile, snd_StopFile, snd_ResumeFile;
UncalledProcedure m_Cos, m_Sin, m_Distance, m_FDistance, m_Angle, m_Orientation;
UncalledProcedure tess_Triangulate, tess_AddHole, tess_GetData;
// The small r in col2d_PointInriangle matters: the table makes the lookup string from this
// spelling. Another spelling would ask the library for a different name, and for a BOUND row an
// empty result is not reported.
UncalledProcedure col2d_PointInRect, col2d_PointInriangle, col2d_PointInCircle, col2d_Line,
    col2d_LineVsRect, col2d_LineVsCircle, col2d_LineVsCircleXY, col2d_Rect, col2d_ClipRect,
    col2d_RectInRect, col2d_RectInCircle, col2d_RectVsCircle, col2d_Circle, col2d_CircleInCircle,
    col2d_CircleInRect;
UncalledProcedure file_Open, file_MakeDir, file_Remove, file_Exists, file_Seek, file_GetPos,
    file_Read, file_Write, file_GetSize, file_Flush, file_Close, file_Find, file_GetName,
    file_GetExtension, file_GetDirectory, file_SetPath;
UncalledProcedure list_Create, list_Set, list_Add, list_Swap, list_Clear, list_Paste, list_Delete,
    list_LoadFromFile, list_SaveToFile, list_Get, list_GetCount, list_GetId;
UncalledProcedure gui_AddButton, gui_AddLabel, gui_AddEdit, gui_AddTrackBar, gui_AddListBox,
    gui_SetEvent, gui_GetText, gui_SetText;
UncalledProcedure u_SortList;
}  // namespace eng

namespace {

// Taking the variable itself as the template argument gives every variable its own function, all
// with the same signature. That is what lets procedures of different types sit in one table.
template <auto& Variable>
void Store(void* address) {
    // decltype of a reference parameter is a reference type, so the reference is stripped first to
    // get the plain function pointer type to cast to. The cast checks nothing: a declaration in
    // binding.h that differs from the library's real signature still compiles and only goes wrong
    // when called.
    Variable = reinterpret_cast<std::remove_reference_t<decltype(Variable)>>(address);
}

// Reads the variable at the moment of the call, not when the table is built, so the answer follows
// the latest Store.
template <auto& Variable>
bool IsBound() {
    return Variable != nullptr;
}

// One row of the table. It holds only constants, a name, two function addresses and a flag, so the
// table can be constexpr while the variables it refers to change at run time.
struct ProcedureSlot {
    // Points to a string literal, so FirstMissingCalledProcedure can hand it out and the caller
    // may keep it without copying or freeing it.
    const char* name;
    void (*store)(void* address);
    bool (*isBound)();
    bool called;  // the game calls it: start-up insists that the library has it
};

// Name and variable come from the same token and so cannot drift apart: CALLED(log_Add) becomes
// {"log_Add", Store<eng::log_Add>, IsBound<eng::log_Add>, true}.
#define CALLED(name) {#name, Store<eng::name>, IsBound<eng::name>, true}
// Differs from CALLED only in the flag. The name is looked up and stored just the same, but a
// library without it still passes the start-up check.
#define BOUND(name) {#name, Store<eng::name>, IsBound<eng::name>, false}

// Every export of the engine, in the order in which it is looked up.
constexpr ProcedureSlot Procedures[] = {
    CALLED(engine_start), CALLED(engine_stop), BOUND(engine_handle), BOUND(engine_enable),
    CALLED(engine_disable), CALLED(engine_device), CALLED(engine_output),
    CALLED(mem_Get), BOUND(mem_Clear), BOUND(mem_FreeStrList), CALLED(mem_LoadFromFile),
    BOUND(mem_SaveToFile), CALLED(mem_Seek), CALLED(mem_Read), BOUND(mem_Write),
    BOUND(mem_SetSize), BOUND(mem_Free),
    CALLED(log_Add),
    CALLED(wnd_SetCaption), BOUND(wnd_SetSize), BOUND(wnd_SetPos), CALLED(wnd_ShowCursor),
    BOUND(scr_Clear), BOUND(scr_Flush), BOUND(scr_SetVSync), BOUND(scr_SetFSAA),
    CALLED(scr_SetOptions), BOUND(scr_CorrectResolution), BOUND(scr_ReadPixels),
    BOUND(ini_LoadFromFile), BOUND(ini_SaveToFile), BOUND(ini_Add), BOUND(ini_Del),
    BOUND(ini_Clear), BOUND(ini_IsSection), BOUND(ini_IsKey), BOUND(ini_ReadKeyStr),
    BOUND(ini_ReadKeyInt), BOUND(ini_ReadKeyFloat), BOUND(ini_ReadKeyBool), BOUND(ini_WriteKeyStr),
    BOUND(ini_WriteKeyInt), BOUND(ini_WriteKeyFloat), BOUND(ini_WriteKeyBool),
    CALLED(timer_Add), BOUND(timer_Del), BOUND(timer_GetTicks), BOUND(timer_Reset),
    BOUND(mouse_X), BOUND(mouse_Y), BOUND(mouse_DX), BOUND(mouse_DY), CALLED(mouse_Down),
    BOUND(mouse_Up), BOUND(mouse_Click), BOUND(mouse_DblClick), BOUND(mouse_Wheel),
    CALLED(mouse_ClearState), BOUND(mouse_Lock),
    BOUND(key_Down), BOUND(key_Up), CALLED(key_Press), BOUND(key_Last), BOUND(key_BeginReadText),
    BOUND(key_GetText), BOUND(key_EndReadText), CALLED(key_ClearState),
    BOUND(joy_Init), BOUND(joy_GetInfo), BOUND(joy_AxisPos), BOUND(joy_Down), BOUND(joy_Up),
    BOUND(joy_Press), BOUND(joy_ClearState),
    BOUND(tex_Add), BOUND(tex_Del), BOUND(tex_Create), BOUND(tex_CreateZero),
    BOUND(tex_LoadFromFile), CALLED(tex_LoadFromMemory), CALLED(tex_SetFrameSize),
    BOUND(tex_SetMask), BOUND(tex_SetData), BOUND(tex_GetData), BOUND(tex_Filter),
    BOUND(tex_SetAnisotropy),
    BOUND(atlas_Add), BOUND(atlas_Del), BOUND(atlas_GetFrameCoord), BOUND(atlas_InsertFromTexture),
    BOUND(atlas_InsertFromFile), BOUND(atlas_InsertFromMemory),
    BOUND(Set2DMode), BOUND(Set3DMode),
    BOUND(zbuffer_SetDepth), BOUND(zbuffer_Clear),
    BOUND(scissor_Begin), BOUND(scissor_End),
    BOUND(rtarget_Add), BOUND(rtarget_Del), BOUND(rtarget_Set),
    BOUND(fx_SetBlendMode), BOUND(fx_SetColorMode), BOUND(fx_SetColorMask),
    BOUND(fx2d_SetColor), BOUND(fx2d_SetVCA), BOUND(fx2d_SetVertexes), BOUND(fx2d_SetScale),
    BOUND(cam2d_Set), BOUND(cam2d_Get),
    CALLED(batch2d_Begin), CALLED(batch2d_End), BOUND(batch2d_Flush),
    BOUND(prim_Pixel), BOUND(prim_Line), CALLED(prim_Rect), BOUND(prim_Circle),
    BOUND(prim_Ellipse), BOUND(prim_TriList),
    BOUND(sengine2d_AddSprite), BOUND(sengine2d_DelSprite), BOUND(sengine2d_ClearAll),
    BOUND(sengine2d_Set), BOUND(sengine2d_Draw), BOUND(sengine2d_Proc),
    BOUND(spr_tDraw), CALLED(spr_sDraw), CALLED(spr_aDraw), BOUND(spr_cDraw),
    BOUND(tiles_Draw), BOUND(sgrid2d_Draw), BOUND(agrid2d_Draw), BOUND(cgrid2d_Draw),
    BOUND(pengine2d_Set), BOUND(pengine2d_Get), BOUND(pengine2d_Draw), BOUND(pengine2d_Proc),
    BOUND(pengine2d_AddEmitter), BOUND(pengine2d_DelEmitter), BOUND(pengine2d_ClearAll),
    BOUND(emitter2d_Add), BOUND(emitter2d_Del), BOUND(emitter2d_LoadFromFile),
    BOUND(emitter2d_LoadFromMemory), BOUND(emitter2d_Init), BOUND(emitter2d_Free),
    BOUND(emitter2d_Draw), BOUND(emitter2d_Proc),
    BOUND(font_Add), BOUND(font_Del), BOUND(font_LoadFromFile), CALLED(font_LoadFromMemory),
    BOUND(text_Draw), CALLED(text_DrawEx), BOUND(text_DrawInRect), CALLED(text_DrawInRectEx),
    BOUND(text_GetWidth), BOUND(text_GetHeight), BOUND(textFx_SetLength),
    BOUND(snd_Init), BOUND(snd_Free), BOUND(snd_Add), BOUND(snd_Del), BOUND(snd_LoadFromFile),
    BOUND(snd_LoadFromMemory), BOUND(snd_Play), BOUND(snd_Stop), BOUND(snd_SetPos),
    BOUND(snd_SetVolume), BOUND(snd_SetSpeed), BOUND(snd_Get), BOUND(snd_PlayFile),
    BOUND(snd_PauseFile), BOUND(snd_StopFile), BOUND(snd_ResumeFile),
    BOUND(m_Cos), BOUND(m_Sin), BOUND(m_Distance), BOUND(m_FDistance), BOUND(m_Angle),
    BOUND(m_Orientation),
    BOUND(tess_Triangulate), BOUND(tess_AddHole), BOUND(tess_GetData),
    BOUND(col2d_PointInRect), BOUND(col2d_PointInriangle), BOUND(col2d_PointInCircle),
    BOUND(col2d_Line), BOUND(col2d_LineVsRect), BOUND(col2d_LineVsCircle),
    BOUND(col2d_LineVsCircleXY), BOUND(col2d_Rect), BOUND(col2d_ClipRect), BOUND(col2d_RectInRect),
    BOUND(col2d_RectInCircle), BOUND(col2d_RectVsCircle), BOUND(col2d_Circle),
    BOUND(col2d_CircleInCircle), BOUND(col2d_CircleInRect),
    BOUND(file_Open), BOUND(file_MakeDir), BOUND(file_Remove), BOUND(file_Exists),
    BOUND(file_Seek), BOUND(file_GetPos), BOUND(file_Read), BOUND(file_Write), BOUND(file_GetSize),
    BOUND(file_Flush), BOUND(file_Close), BOUND(file_Find), BOUND(file_GetName),
    BOUND(file_GetExtension), BOUND(file_GetDirectory), BOUND(file_SetPath),
    BOUND(list_Create), BOUND(list_Set), BOUND(list_Add), BOUND(list_Swap), BOUND(list_Clear),
    BOUND(list_Paste), BOUND(list_Delete), BOUND(list_LoadFromFile), BOUND(list_SaveToFile),
    BOUND(list_Get), BOUND(list_GetCount), BOUND(list_GetId),
    CALLED(gui_AddImage), BOUND(gui_AddButton), BOUND(gui_AddLabel), CALLED(gui_AddCheckBox),
    BOUND(gui_AddEdit), BOUND(gui_AddTrackBar), BOUND(gui_AddListBox), CALLED(gui_SetTexture),
    CALLED(gui_SetPosition), CALLED(gui_SetAlpha), CALLED(gui_SetVisible), CALLED(gui_SetEnable),
    BOUND(gui_SetEvent), BOUND(gui_GetText), BOUND(gui_SetText), CALLED(gui_Draw),
    CALLED(gui_Calc),
    BOUND(u_SortList),
};

#undef CALLED
#undef BOUND

// Stops the build when a row is lost or added by accident; change the number together with the
// table. It counts rows only, so a name entered twice in place of another would still pass.
static_assert(std::size(Procedures) == 245);

}  // namespace

// True means that the library was opened, not that every procedure was found;
// FirstMissingCalledProcedure answers that. With showError false the caller reports the failure
// itself, as the tick benchmark does on standard error after BindRecordingEngine returns false.
bool LoadEngine(const char* path, bool showError) {
    // The handle is replaced before the result is tested, so a failed load leaves EngineLibrary
    // null even if an earlier load had succeeded.
    EngineLibrary = OsLoadLibrary(path);
    if (!EngineLibrary) {
        // The box keeps its fixed text; standard error also says why.
        if (showError) OsErrorBox("Error while loading Korvex Engine", "Error", OsLoadError());
        // Returns before the table is walked, so the procedure variables keep whatever they held
        // before the call.
        return false;
    }
    // A name the library lacks leaves its variable empty; start-up checks the
    // ones the game calls.
    for (const auto& slot : Procedures) slot.store(OsFindProcedure(EngineLibrary, slot.name));
    // Every row has been written by now, so after a second load no variable still holds an address
    // stored from the earlier library.
    return true;
}

// Gives the first gap in table order, one per call: with log_Add and gui_Calc both missing it
// returns "log_Add". If nothing has been bound yet, it returns "engine_start", the first row. Code
// such as LoadPackEntry calls through the eng:: variables without testing them, so this is where
// an incomplete engine is noticed in time.
const char* FirstMissingCalledProcedure() {
    for (const auto& slot : Procedures) {
        // The flag is tested first, so an empty variable from a BOUND row is passed over. The test
        // looks at the variable and not at the library, so it holds however the variable was
        // filled.
        if (slot.called && !slot.isBound()) return slot.name;
    }
    // Null is the good result here: every procedure marked as called has an address.
    return nullptr;
}
