// The developer panel: coloured triangles over a coverage font, in pixels from the top left. The output is premultiplied.

VARYING vec2 vUv;
VARYING vec4 vColor;

#ifdef VERTEX
uniform vec2 uScale;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

void main() {
    gl_Position = vec4(aPosition * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
#else
uniform sampler2D uTexture;
out vec4 outColor;

void main() {
    float alpha = vColor.a * texture(uTexture, vUv).a;
    outColor = vec4(vColor.rgb * alpha, alpha);
}
#endif
