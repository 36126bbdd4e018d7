// A sea of fog, worked out from the depth buffer and blended over the scene; solid, where it needs no depth.

VARYING vec2 vUv;

#ifdef VERTEX
uniform float uNearest; // the depth of the nearest point that the fog can reach

void main() {
    vUv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(vUv * 2.0 - 1.0, uNearest, 1.0);
}
#else
uniform highp sampler2D uDepth;
uniform mat4 uFromClip;
uniform vec3 uEye;
uniform vec4 uColor;
uniform vec2 uHeight; // solid below the first, gone above the second
out vec4 fragment;

void main() {
#ifdef SOLID
    fragment = vec4(uColor.rgb, 1.0) * uColor.a;
#else
    // The scene has the picture's size, and reading a texel is cheaper for a software rasteriser than a filtered tap.
    vec4 point = uFromClip * vec4(vec3(vUv, texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r) * 2.0 - 1.0, 1.0);
    float height = uEye.y + point.y / point.w;
    float amount = clamp((uHeight.y - height) / max(uHeight.y - uHeight.x, 1e-3), 0.0, 1.0);
    fragment = vec4(uColor.rgb, 1.0) * amount * uColor.a;
#endif
}
#endif
