// The interface. One of FLAT, SHAPE, PICTURE and GLYPH is defined; the output is premultiplied.

VARYING vec4 vColor;
#ifndef FLAT
VARYING vec2 vUv;
flat VARYING vec4 vShape;
#endif
#ifdef SHAPE
flat VARYING vec3 vTrim;
flat VARYING vec4 vOutline;
VARYING vec2 vStripes;
#endif

#ifdef VERTEX
uniform mat4 uToClip;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec3 aTrim;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec3 aUv1;

void main() {
    gl_Position = uToClip * vec4(aPosition, 0.0, 1.0);
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
#ifndef FLAT
    vUv = aUv;
    vShape = aShape;
#endif
#ifdef SHAPE
    vTrim = aTrim;
    vOutline = vec4(aOutline.rgb * aOutline.a, aOutline.a);
    vStripes = vec2(aUv1.x * aUv1.z - aUv1.y * 0.6, aUv1.z > 0.0 ? 0.16 : 0.0);
#endif
}
#else
// Of high precision, or a software rasteriser rounds what it reads to half precision and back, at a cost.
uniform highp sampler2D uTexture;
out vec4 outColor;

#ifdef SHAPE
// Distance outside the rounded box, moved up by `raise`.
float Box(float raise) {
    vec2 q = abs(vec2(vUv.x, vUv.y - raise)) - vShape.xy + vShape.z;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
}

void main() {
    float sharpness = inversesqrt(dFdx(vUv.x) * dFdx(vUv.x) + dFdy(vUv.x) * dFdy(vUv.x));
    float edge = Box(0.0);
    vec4 distances = vec4(edge, Box(vTrim.x), Box(-5.0), Box(-vTrim.z)) + vec4(vShape.www, 0.0);
    vec4 inside = clamp(0.5 - distances * sharpness, 0.0, 1.0); // outline, lip, highlight, shadow
    float cover = clamp(0.5 - edge * sharpness, 0.0, 1.0);

    vec4 fill = vColor;
    float stripe = clamp((abs(fract(vStripes.x) - 0.5) - 0.25) * 30.0, 0.0, 1.0) * vStripes.y;
    fill.rgb = mix(fill.rgb, fill.aaa, max(inside.x - inside.z, 0.0) * vTrim.y + stripe);
    fill.rgb *= 1.0 - 0.2 * max(inside.x - inside.y, 0.0);
    outColor = fill * inside.x + vOutline * (cover - inside.x);
    outColor += vOutline * (0.35 * max(inside.w - cover, 0.0));
}
#endif

#ifdef PICTURE
void main() {
    vec4 texel = texture(uTexture, vUv, -0.5);
    vec3 color = mix(texel.rgb, vec3(dot(texel.rgb, vec3(0.299, 0.587, 0.114))), vShape.x);
    outColor = vec4(color, 1.0) * texel.a * vColor;
}
#endif

#ifdef GLYPH
uniform float uFieldPerUv; // how much the distance field changes across the whole atlas

void main() {
    float fieldPerPixel = length(vec2(dFdx(vUv.x), dFdy(vUv.x))) * uFieldPerUv;
    outColor = vColor * clamp((texture(uTexture, vUv).a - vShape.x) / fieldPerPixel + 0.5, 0.0, 1.0);
}
#endif

#ifdef FLAT
void main() {
    outColor = vColor;
}
#endif
#endif
