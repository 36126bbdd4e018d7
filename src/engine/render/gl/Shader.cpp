#include "engine/render/gl/Shader.h"

#include "engine/content/Content.h"
#include "engine/platform/Allocator.h"
#include "engine/platform/Memory.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Engine::Gl {
namespace {

/// Whether a program has been made since the compiler was last released, and since the frame began.
bool compilerHeld = false;
bool compiling = false;
int made = 0;
std::uint64_t uses = 0;
/// Programs made in this frame.
int madeInFrame = 0;
/// A frame that makes more programs than one, as the boot's first makes seven and the first lobby frame of a city
/// reached by flying makes six, gives the pages of the compiler's code back before each further program: only one
/// program's code is resident at a time, not the whole frame's, whose loading code was more than 20 MB on top at the
/// boot's peak. Each release and the pages read again take about a millisecond.
constexpr int ProgramsBetweenReleases = 1;

std::string InfoLog(GLuint object, auto getLog) {
    std::array<char, 2048> text{};
    getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

/// Returns the compiler's messages.
std::string AttachStage(GLuint program, GLenum stage, std::string_view defines, std::string_view source) {
    // Samplers are of high precision too: a sampler's precision is otherwise low, and a software rasteriser then rounds
    // every texel it reads, and every sum of them, to half precision and back, at a cost. A shadow sampler has no
    // precision at all unless one is given.
    const std::string text = fmt::format("#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
                                         "precision highp sampler2DShadow;\n{}{}\n#line 1\n{}",
                                         stage == GL_VERTEX_SHADER ? "#define VERTEX\n#define VARYING out\n"
                                                                   : "#define FRAGMENT\n#define VARYING in\n",
                                         defines, source);
    const char* characters = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);
    std::string messages = InfoLog(shader, glGetShaderInfoLog);
    glAttachShader(program, shader);
    glDeleteShader(shader);
    return messages;
}

/// After a frame that made programs. In a load, at once: its next frame goes on loading, and would otherwise stand on
/// the compiler's pages as well while they are still being given back.
void GiveCodePagesBack() {
    Allocator::MapsLargeBlocks() ? static_cast<void>(Memory::ReleaseCodePages())
                                 : Memory::ReleaseCodePagesInBackground();
}

} // namespace

Shader::Shader(std::string_view name, std::string_view defines) {
    const std::string file = fmt::format("shaders/{}.glsl", name);
    const std::string source = Content::ReadText(file);
    compilerHeld = true;
    if (!compiling) madeInFrame = 0;
    if (madeInFrame > 0 && madeInFrame % ProgramsBetweenReleases == 0) Memory::ReleaseCodePages();
    ++madeInFrame;
    if (!std::exchange(compiling, true)) Allocator::SetCompiling(true);
    ++made;
    if (onMade) onMade(name, defines);
    _program = glCreateProgram();
    std::string messages = AttachStage(_program, GL_VERTEX_SHADER, defines, source);
    messages += AttachStage(_program, GL_FRAGMENT_SHADER, defines, source);
    glLinkProgram(_program);

    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked) return;
    messages += InfoLog(_program, glGetProgramInfoLog);
    glDeleteProgram(_program);
    throw std::runtime_error(fmt::format("{} does not compile:\n{}{}", file, defines, messages));
}

Shader::~Shader() {
    glDeleteProgram(_program);
}

void Shader::EndFrame() {
    if (std::exchange(compiling, false)) Allocator::SetCompiling(false);
    // Each frame that keeps the compiler may compile a variant with code of its own: released a frame at a time, the
    // pages of that code are not held for all of them together.
    if (compilerHeld) GiveCodePagesBack();
}

void Shader::ReleaseCompiler() {
    if (std::exchange(compiling, false)) Allocator::SetCompiling(false);
    if (!std::exchange(compilerHeld, false)) return;
    glReleaseShaderCompiler();
    GiveCodePagesBack();
}

std::function<void(std::string_view, std::string_view)> Shader::onMade;

int Shader::Made() {
    return made;
}

std::uint64_t Shader::Uses() {
    return uses;
}

void Shader::Use() const {
    _lastUse = ++uses;
    glUseProgram(_program);
}

void Shader::Set(std::string_view uniform, int value) {
    glUniform1i(Locate(uniform), value);
}

void Shader::Set(std::string_view uniform, float value) {
    glUniform1f(Locate(uniform), value);
}

void Shader::Set(std::string_view uniform, Vector2 value) {
    glUniform2f(Locate(uniform), value.x, value.y);
}

void Shader::Set(std::string_view uniform, Vector3 value) {
    glUniform3f(Locate(uniform), value.x, value.y, value.z);
}

void Shader::Set(std::string_view uniform, Vector4 value) {
    glUniform4f(Locate(uniform), value.x, value.y, value.z, value.w);
}

void Shader::Set(std::string_view uniform, const Color& value) {
    Set(uniform, value.ToVector());
}

void Shader::Set(std::string_view uniform, const Matrix4& value) {
    glUniformMatrix4fv(Locate(uniform), 1, GL_FALSE, &value[0][0]);
}

GLint Shader::Locate(std::string_view uniform) {
    if (const auto known = _locations.find(uniform); known != _locations.end()) return known->second;
    const std::string name(uniform);
    return _locations[name] = glGetUniformLocation(_program, name.c_str());
}

} // namespace Engine::Gl
