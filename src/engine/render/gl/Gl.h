#pragma once

#include <GLES3/gl3.h>

#include <utility>

namespace Engine::Gl {

/// Owns one GL object, made on construction. Keep these in a `Gpu::Resource`, which does not outlive the context.
template <auto Generate, auto Delete>
class Handle {
public:
    Handle() { Generate(1, &_id); }
    Handle(Handle&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(_id, other._id);
        return *this;
    }
    ~Handle() { Delete(1, &_id); }

    operator GLuint() const { return _id; }

private:
    GLuint _id = 0;
};

using Buffer = Handle<glGenBuffers, glDeleteBuffers>;
using VertexArray = Handle<glGenVertexArrays, glDeleteVertexArrays>;
using Texture = Handle<glGenTextures, glDeleteTextures>;
using Framebuffer = Handle<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Handle<glGenRenderbuffers, glDeleteRenderbuffers>;

/// Binds the buffer and replaces its contents with a contiguous range.
template <class Range>
void Upload(GLenum target, const Buffer& buffer, const Range& data, GLenum usage = GL_STREAM_DRAW) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(data[0])), data.data(), usage);
}

/// Feeds an attribute from the bound array buffer. Integers are normalised.
inline void Attribute(GLuint location, int count, GLenum type, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, type != GL_FLOAT, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

inline void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

} // namespace Engine::Gl
