/*
 * Makes one function pointer variable per GL entry point from a single list, so the declarations
 * here and any other code built from that list stay in step. The pointers belong to the namespace,
 * not to a window or context, and the whole backend shares them. loadFunctions has to succeed
 * before the first call through any of them, and a GL context should be current by then, since on
 * some platforms the addresses a driver gives depend on it.
 */
#pragma once
// The OpenGL 3.3 core functions the backend calls, loaded at run time through SDL (no link
// against libGL, so the same binary runs on any GL driver SDL finds). Private to the backend:
// only its .cpp files include this.
#include <GL/glcorearb.h>

#include <string>

namespace engine::gl {

// Each row hands X a pointer type from glcorearb.h and the function's name without its gl prefix,
// which the namespace stands in for: X(PFNGLCLEARPROC, Clear) is for glClear. A lookup by name has
// to put the prefix back. To add a function, add a row; each row but the last ends in a backslash
// with nothing after it, and a // comment inside the list would swallow the rows below. Since
// loading fails when any function is missing, a row newer than 3.3 core would turn away drivers
// that stop at 3.3.
#define KESTREL_GL_FUNCTIONS(X)                                             \
    X(PFNGLGETSTRINGPROC, GetString)                                        \
    X(PFNGLGETERRORPROC, GetError)                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                    \
    X(PFNGLENABLEPROC, Enable)                                              \
    X(PFNGLDISABLEPROC, Disable)                                            \
    X(PFNGLCLEARPROC, Clear)                                                \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                      \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                      \
    X(PFNGLCOLORMASKPROC, ColorMask)                                        \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                        \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                        \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                        \
    X(PFNGLCULLFACEPROC, CullFace)                                          \
    X(PFNGLFRONTFACEPROC, FrontFace)                                        \
    X(PFNGLVIEWPORTPROC, Viewport)                                          \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                      \
    X(PFNGLSCISSORPROC, Scissor)                                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                      \
    X(PFNGLFINISHPROC, Finish)                                              \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                    \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                              \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                      \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                            \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                      \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                  \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)            \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                          \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                    \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                          \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                      \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                      \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                      \
    X(PFNGLBUFFERDATAPROC, BufferData)                                      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                    \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)                  \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)            \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)          \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                              \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                  \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                      \
    X(PFNGLCREATESHADERPROC, CreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                          \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                    \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                        \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                        \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                        \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                        \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                      \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// Clear's row becomes `extern PFNGLCLEARPROC Clear;`. With extern this is only a declaration, so
// several .cpp files can include the header and share one set of pointers; without it each would
// define its own and the link would fail on duplicates. The semicolon belongs to this macro
// because the list puts nothing between its rows.
#define KESTREL_GL_DECLARE(type, name) extern type name;
// From here on a call reads gl::Clear(mask), through the pointer. A function left out of the list
// has no such name, so using it fails at compile time rather than on some driver. The helper macro
// is dropped right after, while the list stays defined for .cpp files to apply an X of their own.
KESTREL_GL_FUNCTIONS(KESTREL_GL_DECLARE)
#undef KESTREL_GL_DECLARE

// Looks every function up with `lookup` (SDL_GL_GetProcAddress). False, with the names that
// were missing in `error`, when the driver lacks any.
bool loadFunctions(void* (*lookup)(const char*), std::string& error);
// Takes no context or window, as there is one set of pointers for the process.
bool functionsLoaded();

}  // namespace engine::gl
