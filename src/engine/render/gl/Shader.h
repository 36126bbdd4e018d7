#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Engine::Gl {

/// A program from `content/shaders/NAME.glsl`, which holds both stages: it is compiled once with VERTEX and once with
/// FRAGMENT defined. The version line and high precision (of floats and samplers) are supplied, and VARYING is `out` or
/// `in` to suit the stage.
class Shader {
public:
    /// `defines` is source put before the file's. Throws with the compiler's message.
    explicit Shader(std::string_view name, std::string_view defines = {});
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    /// Makes it the program in use, which counts as a use (see `Uses`).
    void Use() const;
    /// The uses of all programs so far. A program whose `LastUse` is below a count taken earlier has not been used
    /// since.
    static std::uint64_t Uses();
    std::uint64_t LastUse() const { return _lastUse; }

    /// Lets the current context free what the compiler keeps between programs (its built-in functions, several
    /// megabytes on the software rasteriser), and the system take back the pages of the compiler's code (on a thread
    /// of its own), if a program has been made since the last call. The next program pays for reloading them: call it
    /// once a frame, not after each program.
    static void ReleaseCompiler();
    /// Lets the allocator keep the drawing's blocks again, which it maps on their own from the frame's first program
    /// on (see `Allocator::SetCompiling`), once the programs have been drawn with, and the system take back the pages
    /// of the compiler's code while a program made since the compiler's release is kept: call it at the end of a frame
    /// that keeps the compiler. `ReleaseCompiler` does it too.
    static void EndFrame();
    /// Programs made so far. On the software rasteriser each also compiles a variant of its own the first time it
    /// draws, which takes milliseconds of the drawing thread.
    static int Made();
    /// Where set, told the name and defines of each program as it is made, to find what makes them when.
    static std::function<void(std::string_view name, std::string_view defines)> onMade;

    /// The program must be in use. A uniform that it lacks is ignored.
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, Vector2 value);
    void Set(std::string_view uniform, Vector3 value);
    void Set(std::string_view uniform, Vector4 value);
    void Set(std::string_view uniform, const Color& value);
    void Set(std::string_view uniform, const Matrix4& value);

private:
    GLint Locate(std::string_view uniform);

    GLuint _program = 0;
    mutable std::uint64_t _lastUse = 0;
    std::map<std::string, GLint, std::less<>> _locations;
};

} // namespace Engine::Gl
