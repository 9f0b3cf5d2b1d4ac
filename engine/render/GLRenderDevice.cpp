/*
 * Draws meshes and streamed vertices through OpenGL 3.3, using entry points fetched by a loader.
 * Create loads and checks everything; then each frame runs from DoBeginFrame through SetView,
 * Clear and the draws to EndFrame, which presents it. Draws pass through Impl::Use, which picks a
 * shader variant and sends only the state that differs from what Impl remembers, so code that
 * changes GL state must update or reset that record. Meshes and textures are uploaded on first
 * use, keyed by id, uploaded again when their version changes, and freed by Release or the
 * destructor. A frame goes either straight to the window or into an own framebuffer, and
 * ReadPixels reads from whichever was used.
 */
#include "engine/render/GLRenderDevice.h"

#include <GL/glcorearb.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Position and normal take 12 bytes each, the byte colour 4 and the texture coordinates 8, which
// makes 36. Padding or a new field would break this, and SetupAttributes would need a look too.
static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes tightly packed vertices");

namespace {

// The GL entry points the device uses, looked up once.
#define PF_GL_FUNCTIONS(X)                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                        \
    X(PFNGLGETERRORPROC, GetError)                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                    \
    X(PFNGLVIEWPORTPROC, Viewport)                                          \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                      \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                      \
    X(PFNGLCLEARPROC, Clear)                                                \
    X(PFNGLENABLEPROC, Enable)                                              \
    X(PFNGLDISABLEPROC, Disable)                                            \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                        \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                        \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                        \
    X(PFNGLCULLFACEPROC, CullFace)                                          \
    X(PFNGLFRONTFACEPROC, FrontFace)                                        \
    X(PFNGLCOLORMASKPROC, ColorMask)                                        \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                  \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                      \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                      \
    X(PFNGLBUFFERDATAPROC, BufferData)                                      \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                    \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)            \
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
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                          \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                          \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                      \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                    \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                            \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                      \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)            \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                          \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                    \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// The table of function pointers, with members and loading code both generated from the list
// above, so a new entry point needs just one added line there.
struct GL {
#define PF_GL_MEMBER(type, name) type name = nullptr;
    PF_GL_FUNCTIONS(PF_GL_MEMBER)
#undef PF_GL_MEMBER

    bool Load(GLRenderDevice::ProcLoader loader) {
        // Loading goes on after a miss, so the log names all the missing functions at once instead
        // of the first alone.
        bool ok = true;
#define PF_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(loader("gl" #name));                            \
    if (!name) {                                                                  \
        Log::Warningf("OpenGL: gl{} is missing", #name);                          \
        ok = false;                                                               \
    }
        PF_GL_FUNCTIONS(PF_GL_LOAD)
#undef PF_GL_LOAD
        return ok;
    }
};

// One source for every shader: LIT adds the sun, the ambient light and emission, TEXTURED the
// main texture (white when a draw has none, so it is left out), FOG the fog's kind (0 none,
// 1 linear, 2 exponential, 3 exponential squared). FLAT lights a mesh whose every triangle has
// one normal at its three corners by the vertex: the light is the same across such a triangle,
// so the pixels come out as if each were lit alone. Each draw pays only for what it uses: on a
// software renderer most of a frame is shading pixels.
const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec4 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#if defined(LIT) && !defined(FLAT)
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
#if FOG != 0
out float vDepth;
#endif
void main() {
    vec4 view = uView * (uModel * vec4(aPosition, 1.0));
#if FOG != 0
    vDepth = view.z;
#endif
    vec4 color = aColor * uTint;
#if defined(LIT) && defined(FLAT)
    float light = max(dot(normalize(uNormalMatrix * aNormal), -uLightDirection), 0.0);
    color.rgb = color.rgb * (uAmbient + uLightColor * light);
#ifndef TEXTURED
    color.rgb += uEmission.rgb;
#endif
#elif defined(LIT)
    vNormal = uNormalMatrix * aNormal;
#endif
    vColor = color;
#ifdef TEXTURED
    vUV = aUV;
#endif
    gl_Position = uProjection * view;
}
)";

// Lighting happens here only for the smooth variant; the flat one arrives with its light already
// in vColor. Emission is added after the texture is multiplied in, so that the texture doesn't
// darken it, which is why the textured flat variant adds it here rather than in the vertex shader.
// For fog, f is the share of the surface colour that remains: with a linear start of 10 and end of
// 50, a depth of 20 gives 30 / 40 = 0.75. A span of zero or less becomes a hard edge at the end
// distance.
const char* kFragmentSource = R"(
in vec4 vColor;
#if defined(LIT) && !defined(FLAT)
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUV;
#endif
#if FOG != 0
in float vDepth;
#endif
uniform vec4 uEmission;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUV);
#endif
    vec3 rgb = base.rgb;
#if defined(LIT) && defined(FLAT)
#ifdef TEXTURED
    rgb += uEmission.rgb;
#endif
#elif defined(LIT)
    float light = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    rgb = rgb * (uAmbient + uLightColor * light) + uEmission.rgb;
#endif
#if FOG == 1
    float span = uFogParams.y - uFogParams.x;
    float f = span > 0.0 ? (uFogParams.y - vDepth) / span : (vDepth < uFogParams.y ? 1.0 : 0.0);
#elif FOG == 2
    float f = exp(-uFogParams.z * vDepth);
#elif FOG == 3
    float d = uFogParams.z * vDepth;
    float f = exp(-d * d);
#endif
#if FOG != 0
    rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// The shader variants, by these bits.
constexpr int kLitBit = 1, kTexturedBit = 2, kFlatBit = 4, kFogShift = 3, kVariants = 32;

// One linked shader variant with its uniform locations and a note of which view it last received.
struct Program {
    GLuint id = 0;
    bool tried = false;  // linked, or found not to link
    bool lit = false;
    std::uint64_t viewVersion = 0;  // the view its view uniforms hold
    // A variant lacks the uniforms its defines cut out, and their location stays -1. GL silently
    // ignores writes to -1, so Use can set view uniforms without asking which ones exist.
    GLint model = -1, view = -1, projection = -1, normalMatrix = -1, tint = -1, emission = -1, texture = -1,
          lightDirection = -1, lightColor = -1, ambient = -1, fogColor = -1, fogParams = -1;
};

// The device's copy of a mesh. The version tells when the buffers are out of date, and flat caches
// the FlatShaded result for the uploaded data.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    bool flat = false;
};

// Whether each triangle's three corners share one normal.
bool FlatShaded(const Mesh& m) {
    const auto& t = m.Triangles();
    // The bound leaves out a trailing incomplete triangle. A mesh without triangles counts as
    // flat, which is harmless as it draws nothing.
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        Vector3 a = m.NormalAt(t[k]), b = m.NormalAt(t[k + 1]), c = m.NormalAt(t[k + 2]);
        // The comparison is exact on purpose: normals that differ even slightly need per-pixel
        // lighting to look the same. A NaN component also fails it and falls back to smooth.
        if (!(a.x == b.x && a.y == b.y && a.z == b.z && a.x == c.x && a.y == c.y && a.z == c.z)) return false;
    }
    return true;
}

// Remembers the filter beside the version, because TextureFor treats a change in either one as a
// reason to upload.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
};

// Packs the mesh's separate arrays into the single layout the attributes expect. Normals, colours
// and coordinates come through per-index getters, while the vertex count alone sets the output
// size. The caller's vector is reused, so its capacity carries over between uploads.
void Interleave(const Mesh& m, std::vector<Vertex>& out) {
    out.resize(m.Vertices().size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {m.Vertices()[i], m.NormalAt(i), Color32(m.ColorAt(i)), m.UVAt(i)};
}

}  // namespace

// All GL objects and the record of the state last set. Its methods assume that the context is
// current and that the function table is loaded.
struct GLRenderDevice::Impl {
    GL gl;
    std::function<void()> present;
    bool frontAfterPresent = false;
    Program programs[kVariants];
    // Points into the programs array, whose elements don't move, so it can be compared by address.
    Program* current = nullptr;
    ViewState view;
    // Starts one above the 0 held by new programs, so that a program's first use sends the view
    // uniforms.
    std::uint64_t viewVersion = 1;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int width = 0, height = 0;
    bool frameDone = false;
    // Frames are drawn straight into the window unless they are to be kept in a framebuffer.
    bool keepFrames = false;
    bool direct = false;      // the frame under way, or the last one, went to the window
    // The state last set, so a draw changes only what differs from the one before.
    GLuint boundTexture = ~0u;
    // Each is 0 or 1 once set; -1 means unknown and matches neither, which forces the next draw to
    // set it.
    int blend = -1, cull = -1;
    // Shared buffers for geometry passed in per draw, refilled by each DoDrawVertices call.
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    // Stands in when TextureFor is given no usable texture.
    GLuint white = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::vector<Vertex> scratch;

    GLuint Compile(GLenum type, const char* defines, const char* source) {
        GLuint s = gl.CreateShader(type);
        // The version directive has to come before other code in GLSL, so the defines go in as the
        // second piece. With null lengths, GL reads each piece up to its terminating zero.
        const char* parts[] = {"#version 330 core\n", defines, source};
        gl.ShaderSource(s, 3, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {0};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Warningf("OpenGL: shader does not compile: {}", log);
            gl.DeleteShader(s);
            // Zero is no valid shader name, so callers can test the result directly.
            return 0;
        }
        return s;
    }

    bool Link(Program& p, int variant) {
        // Set before anything can fail, so a broken variant is logged once rather than compiled
        // again on each draw.
        p.tried = true;
        p.lit = (variant & kLitBit) != 0;
        // The bits above the first three hold the fog kind. Variant 11 is 8 + 2 + 1, so it gets
        // FOG 1, LIT and TEXTURED. FOG is defined even when it is 0, because the sources compare
        // its value.
        std::string defines = "#define FOG " + std::to_string(variant >> kFogShift) + "\n";
        if (variant & kLitBit) defines += "#define LIT 1\n";
        if (variant & kTexturedBit) defines += "#define TEXTURED 1\n";
        if (variant & kFlatBit) defines += "#define FLAT 1\n";
        GLuint vs = Compile(GL_VERTEX_SHADER, defines.c_str(), kVertexSource);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, defines.c_str(), kFragmentSource);
        if (!vs || !fs) {
            // One stage may have compiled while the other failed; the good one must be freed here.
            if (vs) gl.DeleteShader(vs);
            if (fs) gl.DeleteShader(fs);
            return false;
        }
        p.id = gl.CreateProgram();
        gl.AttachShader(p.id, vs);
        gl.AttachShader(p.id, fs);
        gl.LinkProgram(p.id);
        // A shader attached to a program is only marked for deletion and goes away with that
        // program, so it can be dropped right after linking, whether or not that worked.
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint ok = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {0};
            gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::Warningf("OpenGL: shader program does not link: {}", log);
            gl.DeleteProgram(p.id);
            // An id of zero is what ProgramFor and the destructor take as having no program.
            p.id = 0;
            return false;
        }
        auto u = [&](const char* name) { return gl.GetUniformLocation(p.id, name); };
        p.model = u("uModel");
        p.view = u("uView");
        p.projection = u("uProjection");
        p.normalMatrix = u("uNormalMatrix");
        p.tint = u("uTint");
        p.emission = u("uEmission");
        p.texture = u("uTexture");
        p.lightDirection = u("uLightDirection");
        p.lightColor = u("uLightColor");
        p.ambient = u("uAmbient");
        p.fogColor = u("uFogColor");
        p.fogParams = u("uFogParams");
        return true;
    }

    // The variant a draw needs, linked the first time it is asked for; none when it fails.
    Program* ProgramFor(const DrawState& s, bool textured, bool flat) {
        // The flat bit is set only together with lit, since unlit shaders ignore normals and would
        // otherwise be built twice.
        int variant = (s.Shader == ShaderKind::Lit ? kLitBit | (flat ? kFlatBit : 0) : 0) | (textured ? kTexturedBit : 0);
        // Fog needs the consent of both the view and the draw. The 1 added to the type leaves 0
        // free for no fog; fog kind 3 with all three low bits gives 24 + 7 = 31, the last slot of
        // the array.
        if (view.Fog && s.Fog) variant |= (1 + static_cast<int>(view.FogType)) << kFogShift;
        Program& p = programs[variant];
        if (!p.tried) Link(p, variant);
        return p.id ? &p : nullptr;
    }

    // Records the vertex layout in the bound vertex array. The vertex buffer must be bound as
    // well, because each pointer call captures the current GL_ARRAY_BUFFER. The indices match the
    // layout locations in the vertex shader.
    void SetupAttributes() {
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Normal)));
        gl.EnableVertexAttribArray(2);
        // Normalised bytes: 255 reaches the shader as 1.0.
        gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, Col)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, UV)));
    }

    GLuint MakeTexture(const Texture& t) {
        GLuint id = 0;
        gl.GenTextures(1, &id);
        Upload(id, t);
        return id;
    }

    void Upload(GLuint id, const Texture& t) {
        gl.BindTexture(GL_TEXTURE_2D, id);
        // The upload changes the binding, so the record must follow, or a later draw could skip a
        // bind it needs.
        boundTexture = id;
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      t.Pixels().data());
        GLint filter = t.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // Only level 0 exists, and GL's default minifying filter wants mipmaps; without this
        // setting the texture would be incomplete and wouldn't sample properly.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Clamping stops linear filtering at an edge from mixing in texels of the opposite side.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLuint TextureFor(const Texture* t) {
        if (!t || t->Width() == 0 || t->Height() == 0) return white;
        // The lookup adds an empty entry for a new id, and its zero GL name then marks it as not
        // yet created.
        auto& g = textures[t->Id()];
        if (!g.id) {
            g.id = MakeTexture(*t);
            g.version = t->Version();
            g.filter = t->Filter;
        } else if (g.version != t->Version() || g.filter != t->Filter) {
            // Keeps the same GL name and replaces its contents, so the entry stays valid.
            Upload(g.id, *t);
            g.version = t->Version();
            g.filter = t->Filter;
        }
        return g.id;
    }

    // Makes the offscreen target match the frame size. The GL objects are created once; a new size
    // only gives the renderbuffers new storage. At an unchanged size it returns without binding
    // anything, so DoBeginFrame binds the framebuffer itself.
    void ResizeTarget(int w, int h) {
        if (fbo && w == width && h == height) return;
        if (!fbo) {
            gl.GenFramebuffers(1, &fbo);
            gl.GenRenderbuffers(1, &colorRb);
            gl.GenRenderbuffers(1, &depthRb);
        }
        width = w;
        height = h;
        gl.BindRenderbuffer(GL_RENDERBUFFER, colorRb);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthRb);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Warningf("OpenGL: the {}x{} frame target is incomplete", w, h);
        // New storage has undefined contents, so ReadPixels must refuse until a frame has been
        // finished in it.
        frameDone = false;
    }

    // Sets up a draw; false when its shader is missing.
    // `flat`: every triangle of the geometry has one normal at its three corners.
    bool Use(const DrawState& s, const Matrix4x4& model, bool flat) {
        // The same test as in TextureFor. A draw without a usable texture gets a variant with no
        // sampling at all instead of sampling white.
        const bool textured = s.Tex && s.Tex->Width() > 0 && s.Tex->Height() > 0;
        Program* pp = ProgramFor(s, textured, flat);
        if (!pp) return false;
        Program& p = *pp;
        if (current != &p) {
            gl.UseProgram(p.id);
            current = &p;
        }
        // Uniform values belong to a program, so each one has to receive the view itself.
        // Comparing versions limits that to a program's first draw after SetView.
        if (p.viewVersion != viewVersion) {
            p.viewVersion = viewVersion;
            gl.UniformMatrix4fv(p.view, 1, GL_FALSE, view.View.Data());
            gl.UniformMatrix4fv(p.projection, 1, GL_FALSE, view.Projection.Data());
            float dir[3] = {view.LightDirection.x, view.LightDirection.y, view.LightDirection.z};
            float light[3] = {view.LightColor.r, view.LightColor.g, view.LightColor.b};
            float ambient[3] = {view.Ambient.r, view.Ambient.g, view.Ambient.b};
            float fogColor[3] = {view.FogColor.r, view.FogColor.g, view.FogColor.b};
            float fogParams[3] = {view.FogStart, view.FogEnd, view.FogDensity};
            gl.Uniform3fv(p.lightDirection, 1, dir);
            gl.Uniform3fv(p.lightColor, 1, light);
            gl.Uniform3fv(p.ambient, 1, ambient);
            gl.Uniform3fv(p.fogColor, 1, fogColor);
            gl.Uniform3fv(p.fogParams, 1, fogParams);
            // The sampler reads texture unit 0, the unit activated before a bind below.
            gl.Uniform1i(p.texture, 0);
        }
        gl.UniformMatrix4fv(p.model, 1, GL_FALSE, model.Data());
        if (p.lit) {
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling:
            // a scale of 2 along x multiplies a normal's x by one half. The shader normalises the
            // result, so its length doesn't matter.
            Matrix4x4 n = model.Inverse().Transpose();
            // Takes the upper 3x3 part in the same column order, skipping the fourth entry of each
            // column.
            float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
            gl.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n3);
            float emission[4] = {s.Emission.r, s.Emission.g, s.Emission.b, s.Emission.a};
            gl.Uniform4fv(p.emission, 1, emission);
        }
        float tint[4] = {s.Tint.r, s.Tint.g, s.Tint.b, s.Tint.a};
        gl.Uniform4fv(p.tint, 1, tint);
        if (textured) {
            // This may upload and so bind the texture itself; the comparison has to come
            // afterwards to see the updated record.
            GLuint tex = TextureFor(s.Tex);
            if (tex != boundTexture) {
                gl.ActiveTexture(GL_TEXTURE0);
                gl.BindTexture(GL_TEXTURE_2D, tex);
                boundTexture = tex;
            }
        }
        // Blending and depth writes switch together. Transparent surfaces are still tested against
        // depth but don't write it, so they don't hide what is drawn behind them later.
        if (int b = s.Transparent ? 1 : 0; b != blend) {
            blend = b;
            if (b) {
                gl.Enable(GL_BLEND);
                gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl.DepthMask(GL_FALSE);
            } else {
                gl.Disable(GL_BLEND);
                gl.DepthMask(GL_TRUE);
            }
        }
        if (int c = s.CullBack ? 1 : 0; c != cull) {
            cull = c;
            if (c) gl.Enable(GL_CULL_FACE);
            else gl.Disable(GL_CULL_FACE);
        }
        return true;
    }

    // What a frame starts from: nothing assumed of the state left by others (the console's
    // drawing, a texture upload).
    void ForgetState() {
        current = nullptr;
        boundTexture = ~0u;
        blend = cull = -1;
    }
};

GLRenderDevice::GLRenderDevice() : _impl(std::make_unique<Impl>()) {}

GLRenderDevice::~GLRenderDevice() {
    // The context may already be gone when the window closed first; only free what the
    // loader gave us while the functions exist.
    auto& i = *_impl;
    // Create resets the table to null pointers when loading fails, so such a device has nothing to
    // free and stops here.
    if (!i.gl.DeleteBuffers) return;
    for (auto& [id, m] : i.meshes) {
        i.gl.DeleteVertexArrays(1, &m.vao);
        i.gl.DeleteBuffers(1, &m.vbo);
        i.gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : i.textures) i.gl.DeleteTextures(1, &t.id);
    if (i.white) i.gl.DeleteTextures(1, &i.white);
    if (i.streamVao) i.gl.DeleteVertexArrays(1, &i.streamVao);
    if (i.streamVbo) i.gl.DeleteBuffers(1, &i.streamVbo);
    if (i.streamIbo) i.gl.DeleteBuffers(1, &i.streamIbo);
    if (i.fbo) i.gl.DeleteFramebuffers(1, &i.fbo);
    if (i.colorRb) i.gl.DeleteRenderbuffers(1, &i.colorRb);
    if (i.depthRb) i.gl.DeleteRenderbuffers(1, &i.depthRb);
    // Variants that weren't drawn with, or that failed to link, have an id of zero and are
    // skipped.
    for (auto& p : i.programs)
        if (p.id) i.gl.DeleteProgram(p.id);
}

// Builds a device, or returns null when the context can't support it. Failures after the functions
// are loaded return through the destructor, which frees whatever was created so far. An empty
// present function is allowed and means that frames stay offscreen.
std::unique_ptr<GLRenderDevice> GLRenderDevice::Create(ProcLoader loader, std::function<void()> present,
                                                       bool frontAfterPresent) {
    if (!loader) return nullptr;
    std::unique_ptr<GLRenderDevice> dev(new GLRenderDevice());
    auto& i = *dev->_impl;
    if (!i.gl.Load(loader)) {
        // A partly filled table could pass the destructor's check on DeleteBuffers and then call a
        // missing function, so it is emptied.
        i.gl = GL();
        return nullptr;
    }
    GLint major = 0, minor = 0;
    i.gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    i.gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // The shaders declare version 330, which needs OpenGL 3.3: a 3.2 context is turned down, a 4.0
    // one passes.
    if (major < 3 || (major == 3 && minor < 3)) {
        Log::Warningf("OpenGL {}.{} is too old: 3.3 is needed", major, minor);
        return nullptr;
    }
    // The other variants are linked when first drawn with; this one tells whether the shaders build.
    if (!i.Link(i.programs[kLitBit], kLitBit)) return nullptr;
    i.present = std::move(present);
    i.frontAfterPresent = frontAfterPresent;
    i.gl.GenVertexArrays(1, &i.streamVao);
    i.gl.GenBuffers(1, &i.streamVbo);
    i.gl.GenBuffers(1, &i.streamIbo);
    // The vertex array must be bound before the index buffer, because that binding is stored in
    // it. DoDrawVertices then needs to bind only the array to get its indices back.
    i.gl.BindVertexArray(i.streamVao);
    i.gl.BindBuffer(GL_ARRAY_BUFFER, i.streamVbo);
    i.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, i.streamIbo);
    i.SetupAttributes();
    // Unbound so that later index buffer binds don't alter the streaming setup.
    i.gl.BindVertexArray(0);
    i.white = i.MakeTexture(*Texture::White());
    if (GLenum err = i.gl.GetError(); err != GL_NO_ERROR) {
        Log::Warningf("OpenGL error 0x{:x} while setting up the device", err);
        return nullptr;
    }
    return dev;
}

std::string GLRenderDevice::Description() const {
    auto str = [&](GLenum e) {
        const GLubyte* s = _impl->gl.GetString(e);
        // The query can return null, which must not reach the string constructor.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", OpenGL " + str(GL_VERSION);
}

void GLRenderDevice::DoBeginFrame(int width, int height) {
    auto& i = *_impl;
    // A minimised window may report a size of 0; at least one pixel keeps the target and viewport
    // usable.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    // Decided once per frame and kept until the next one, so a KeepFrames call in mid-frame
    // doesn't split that frame between two targets.
    i.direct = i.present && !i.keepFrames;
    if (i.direct) {
        i.width = width;
        i.height = height;
        // Framebuffer 0 is the window's own.
        i.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        i.ResizeTarget(width, height);
        i.gl.BindFramebuffer(GL_FRAMEBUFFER, i.fbo);
    }
    i.gl.Viewport(0, 0, i.width, i.height);
    i.gl.Enable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface drawn again at the very same depth pass, where the default test
    // would reject it. It also accepts geometry at the cleared depth of 1.0.
    i.gl.DepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen.
    i.gl.FrontFace(GL_CW);
    i.gl.CullFace(GL_BACK);
    // Comes last, so the first draw of the frame sets its program, texture, blending and culling
    // anew.
    i.ForgetState();
}

void GLRenderDevice::KeepFrames(bool keep) { _impl->keepFrames = keep; }

// Clears the chosen buffers of the current target. GL applies the write masks to clears too, so
// each mask is opened first; a transparent draw just before would otherwise leave depth uncleared.
void GLRenderDevice::Clear(bool color, bool depth, const Color& c) {
    auto& i = *_impl;
    GLbitfield mask = 0;
    if (color) {
        i.gl.ClearColor(c.r, c.g, c.b, c.a);
        i.gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        i.gl.DepthMask(GL_TRUE);
        // Makes the next draw set blending and the depth mask again, since the mask was changed
        // behind the record's back.
        i.blend = -1;  // the depth mask goes with blending
        i.gl.ClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) i.gl.Clear(mask);
}

void GLRenderDevice::SetView(const ViewState& view) {
    // Kept by value, because programs read it later, when they are next used. ProgramFor also
    // takes the fog kind from it, so the view must be set before the draws it applies to.
    _impl->view = view;
    ++_impl->viewVersion;  // programs take the new view on their next use
}

// Draws a mesh from its own buffers, filling them on the first call and again when the mesh's
// version moves on. An unchanged mesh costs no upload.
void GLRenderDevice::DoDrawMesh(const Mesh& mesh, const Matrix4x4& model, const DrawState& state) {
    auto& i = *_impl;
    auto& g = i.meshes[mesh.Id()];
    if (!g.vao) {
        i.gl.GenVertexArrays(1, &g.vao);
        i.gl.GenBuffers(1, &g.vbo);
        i.gl.GenBuffers(1, &g.ibo);
        i.gl.BindVertexArray(g.vao);
        i.gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Stored in the bound vertex array, so binding that array again later brings the index
        // buffer back with it.
        i.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        i.SetupAttributes();
    } else {
        i.gl.BindVertexArray(g.vao);
    }
    if (g.version != mesh.Version()) {
        Interleave(mesh, i.scratch);
        // Unlike the index buffer, the GL_ARRAY_BUFFER binding isn't part of the vertex array, so
        // an existing mesh must bind it before refilling.
        i.gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        i.gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.scratch.size() * sizeof(Vertex)), i.scratch.data(),
                        GL_STATIC_DRAW);
        i.gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                        mesh.Triangles().data(), GL_STATIC_DRAW);
        g.count = static_cast<GLsizei>(mesh.Triangles().size());
        g.version = mesh.Version();
        // Worked out with the upload, so the walk over all triangles happens once per version
        // rather than once per draw.
        g.flat = FlatShaded(mesh);
    }
    // With an index buffer bound, the last argument is a byte offset into it, so null means
    // starting at the first index. A draw whose shader is unavailable is skipped.
    if (i.Use(state, model, g.flat)) i.gl.DrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
}

void GLRenderDevice::DoDrawVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                                    const Matrix4x4& model, const DrawState& state) {
    auto& i = *_impl;
    i.gl.BindVertexArray(i.streamVao);
    i.gl.BindBuffer(GL_ARRAY_BUFFER, i.streamVbo);
    // Replaces the whole store on each call, which lets the driver hand out fresh memory instead
    // of waiting for earlier draws that still read the old data.
    i.gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                    GL_STREAM_DRAW);
    i.gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data(), GL_STREAM_DRAW);
    // Passing false skips the normal check for geometry that is sent anew each time; per-pixel
    // lighting is right for any normals.
    if (i.Use(state, model, false))
        i.gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
}

void GLRenderDevice::EndFrame() {
    auto& i = *_impl;
    // A last transparent draw leaves depth writes off. They are turned back on for whatever draws
    // next, and the next DoBeginFrame resets the record.
    i.gl.DepthMask(GL_TRUE);
    i.gl.BindVertexArray(0);
    i.frameDone = true;
    // Without a present function the frame was drawn offscreen, and it stays there for ReadPixels.
    if (!i.present) return;
    if (!i.direct) {
        i.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, i.fbo);
        i.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target have the same size, so nothing is scaled. Only colour is copied; the
        // window doesn't need the depth.
        i.gl.BlitFramebuffer(0, 0, i.width, i.height, 0, 0, i.width, i.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds both the read and draw targets back to the framebuffer the frame was using.
        i.gl.BindFramebuffer(GL_FRAMEBUFFER, i.fbo);
    }
    i.present();
}

// Copies the last finished frame as RGBA rows from the top down. On false, the outputs are left
// untouched.
bool GLRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    auto& i = *_impl;
    // Needs a finished frame and a place to read it from; an offscreen frame also needs its
    // framebuffer to exist.
    if (!i.frameDone || (!i.direct && !i.fbo)) return false;
    width = i.width;
    height = i.height;
    std::vector<std::uint8_t> raw(static_cast<size_t>(width) * height * 4);
    // A frame drawn into the window is read from its back buffer. A desktop window's swap may
    // leave nothing there (a copying swap, as on a virtual display, leaves the frame), so
    // from then on frames are kept in the device's own framebuffer, where reads are exact.
    if (i.direct && i.frontAfterPresent) i.keepFrames = true;
    // Still follows the direct flag, so this read takes the window's frame even when the line
    // above has just switched later frames to the framebuffer.
    i.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, i.direct ? 0 : i.fbo);
    // Alignment 1 packs rows without gaps, as the row size computed below assumes.
    i.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    i.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    i.gl.BindFramebuffer(GL_FRAMEBUFFER, i.direct ? 0 : i.fbo);
    // GL rows run from the bottom; pictures from the top. Frames are opaque.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // Flips the rows: at a height of 3, output row 0 comes from raw row 2 and row 2 from raw row
    // 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    // Alpha is every fourth byte, starting at index 3. Blending may have left other values there,
    // which would make the picture see-through.
    for (size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
    return true;
}

// Frees the GL copies of objects that are gone. Needs the context to be current, like the draws
// do.
void GLRenderDevice::Release(const std::vector<std::uint64_t>& meshes, const std::vector<std::uint64_t>& textures) {
    auto& i = *_impl;
    // An id without an entry is normal: the mesh was destroyed without having been drawn here. The
    // GL objects go before the entry, which holds their only names.
    for (auto id : meshes)
        if (auto it = i.meshes.find(id); it != i.meshes.end()) {
            i.gl.DeleteVertexArrays(1, &it->second.vao);
            i.gl.DeleteBuffers(1, &it->second.vbo);
            i.gl.DeleteBuffers(1, &it->second.ibo);
            i.meshes.erase(it);
        }
    // Textures follow the same pattern, with a single GL object per entry.
    for (auto id : textures)
        if (auto it = i.textures.find(id); it != i.textures.end()) {
            i.gl.DeleteTextures(1, &it->second.id);
            i.textures.erase(it);
        }
}

}  // namespace engine
