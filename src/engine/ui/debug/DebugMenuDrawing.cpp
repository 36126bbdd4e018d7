/*
 * Draws Dear ImGui's finished draw lists with OpenGL inside the overlay pass. Draw uploads one
 * list at a time into a shared pair of buffers and issues one clipped draw call per command. Each
 * command samples the texture that SetFont made, whatever texture it names itself, so SetFont has
 * to come before the first Draw that has lists.
 */
#include "engine/ui/debug/DebugMenuDrawing.h"

#include "engine/render/Gpu.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Shader.h"

#include <imgui.h>

#include <cstring>
#include <span>

namespace Engine {

struct DebugMenuDrawing::Programs {
    Programs() {
        glBindVertexArray(layout);
        // A vertex array records the buffer that is bound when an attribute is set, so this bind
        // comes before the three attributes.
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        Gl::Attribute(0, 2, GL_FLOAT, sizeof(ImDrawVert), offsetof(ImDrawVert, pos));
        Gl::Attribute(1, 2, GL_FLOAT, sizeof(ImDrawVert), offsetof(ImDrawVert, uv));
        Gl::Attribute(2, 4, GL_UNSIGNED_BYTE, sizeof(ImDrawVert), offsetof(ImDrawVert, col));
        glBindVertexArray(0);
    }

    Gl::Shader shader{"debug_menu"};
    Gl::VertexArray layout;
    Gl::Buffer vertices;
    Gl::Buffer indices;
};

const char* DebugMenuDrawing::FontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void DebugMenuDrawing::SetFont(const unsigned char* pixels, int width, int height) {
    Bitmap bitmap(width, height, 1);
    // The length comes from the bitmap, so `pixels` must hold at least that many bytes.
    std::memcpy(bitmap.bytes.data(), pixels, bitmap.bytes.size());
    // FontId is this texture's address, so it changes here and the library has to be given the new
    // one.
    _font = std::make_shared<Texture>(std::move(bitmap));
}

void DebugMenuDrawing::Draw(OverlayContext& context, const ImDrawData& data) {
    if (data.CmdListsCount == 0) return;
    Gpu& gpu = context.GetGpu();
    auto& programs = gpu.Resource<Programs>();
    const Vector2 size = context.PixelSize();
    programs.shader.Use();
    // Maps pixels to clip space, which is 2 units across: at a width of 800 a pixel is 0.0025. The
    // negative y is there because the library counts down from the top.
    programs.shader.Set("uScale", Vector2(2 / size.x, -2 / size.y));
    gpu.Bind(*_font);
    // The index buffer binding belongs to the vertex array, so this must be bound before the index
    // uploads below.
    glBindVertexArray(programs.layout);
    glEnable(GL_SCISSOR_TEST);
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList& commands = *data.CmdLists[list];
        Gl::Upload(GL_ARRAY_BUFFER, programs.vertices, std::span(commands.VtxBuffer.Data, commands.VtxBuffer.Size));
        Gl::Upload(GL_ELEMENT_ARRAY_BUFFER, programs.indices,
                   std::span(commands.IdxBuffer.Data, commands.IdxBuffer.Size));
        for (const ImDrawCmd& command : commands.CmdBuffer) {
            if (command.UserCallback || command.ElemCount == 0) continue;
            const ImVec4& clip = command.ClipRect;
            // GL measures the scissor box from the bottom. On a 600 pixel high screen, a clip from
            // y 100 to 250 starts at 600 - 250 = 350 and is 150 high. A negative size would be a
            // GL error, hence the clamp to 0.
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(size.y - clip.w),
                      static_cast<GLsizei>(std::max(0.0f, clip.z - clip.x)),
                      static_cast<GLsizei>(std::max(0.0f, clip.w - clip.y)));
            // The offset is passed in bytes: index 6 with 2-byte indices is byte 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
            gpu.CountDraw(command.ElemCount / 3);
        }
    }
    // Left on, the last command's clip would also cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace Engine
