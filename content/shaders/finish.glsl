// The one full-screen pass that takes a drawn scene to its destination, doing on the way whatever is switched on.

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vUv = corner;
#ifdef TO_TEXTURE
    vUv.y = 1.0 - vUv.y;
#endif
}
#else
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uBlur;
uniform float uSaturation;
out vec4 fragment;

const vec3 Luma = vec3(0.299, 0.587, 0.114);

#ifdef PIXEL_FOR_TEXEL
// Where each pixel has a texel of its own, reading texels is cheaper for a software rasteriser than filtered taps.
ivec2 Middle() {
#ifdef TO_TEXTURE
    return ivec2(vUv * vec2(textureSize(uScene, 0)));
#else
    return ivec2(gl_FragCoord.xy);
#endif
}
#endif

#if defined(SMOOTH_EDGES) && defined(PIXEL_FOR_TEXEL)
// The filter below where each pixel has a texel of its own, from texels read once each, which costs a software
// rasteriser far less than filtered taps. The edge's direction comes from the four neighbours across the middle rather
// than from the pixel's corners. The two taps lie either side of the middle, so together they weigh each pair of
// opposite neighbours alike, and of the corner texels they need only the pair on the line through both taps.
vec4 Scene() {
    ivec2 middle = Middle();
    ivec2 low = max(middle - 1, ivec2(0)), high = min(middle + 1, textureSize(uScene, 0) - 1);
    vec4 left = texelFetch(uScene, ivec2(low.x, middle.y), 0);
    vec4 right = texelFetch(uScene, ivec2(high.x, middle.y), 0);
    vec4 below = texelFetch(uScene, ivec2(middle.x, low.y), 0);
    vec4 above = texelFetch(uScene, ivec2(middle.x, high.y), 0);
    const vec4 Weights = vec4(Luma, 0.5);
    vec2 along = vec2(dot(below - above, Weights), dot(right - left, Weights));
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.5 + 0.06), -1.0, 1.0);
    vec2 amount = abs(along);
    bool rising = (along.x >= 0.0) == (along.y >= 0.0);
    vec4 corners = texelFetch(uScene, rising ? low : ivec2(low.x, high.y), 0) +
                   texelFetch(uScene, rising ? high : ivec2(high.x, low.y), 0);
    return mix(mix(texelFetch(uScene, middle, 0), 0.5 * (left + right), amount.x),
               mix(0.5 * (below + above), 0.5 * corners, amount.x), amount.y);
}
#elif defined(SMOOTH_EDGES)
float Brightness(vec2 corner) {
    return dot(texture(uScene, vUv + corner * uTexel), vec4(Luma, 0.5));
}

// Finds the direction of an edge from the pixel's four corners and blurs along it.
vec4 Scene() {
    float rising = Brightness(vec2(0.5, 0.5)) - Brightness(vec2(-0.5, -0.5));
    float falling = Brightness(vec2(0.5, -0.5)) - Brightness(vec2(-0.5, 0.5));
    vec2 along = vec2(falling - rising, falling + rising);
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.5 + 0.06), -1.0, 1.0) * uTexel;
    return 0.5 * (texture(uScene, vUv + along) + texture(uScene, vUv - along));
}
#elif defined(PIXEL_FOR_TEXEL)
vec4 Scene() {
    return texelFetch(uScene, Middle(), 0);
}
#else
vec4 Scene() {
    return texture(uScene, vUv);
}
#endif

#ifdef BLUR
// A tap of the streak: the nearest texel where there is one to each pixel, as the streak is dithered anyway.
vec4 Streak(vec2 uv) {
#ifdef PIXEL_FOR_TEXEL
    return texelFetch(uScene, ivec2(uv * vec2(textureSize(uScene, 0))), 0);
#else
    return texture(uScene, uv);
#endif
}
#endif

void main() {
    vec4 color = Scene();
#ifdef BLUR
    // The middle, where the player looks, stays sharp.
    vec2 outward = vUv - 0.5;
    float amount = smoothstep(0.2, 0.55, length(outward));
    vec2 stride = outward * (amount * uBlur * 0.03);
    // Two taps would show as two ghosts; shifting them from pixel to pixel makes a streak.
    vec2 start = vUv - stride * fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403)));
    color = mix(color, 0.5 * (Streak(start) + Streak(start - stride)), min(amount * uBlur * 4.0, 0.9));
#endif
#ifdef SATURATION
    color.rgb = mix(vec3(dot(color.rgb, Luma)), color.rgb, uSaturation);
#endif
#ifdef TO_TEXTURE
    color.rgb /= max(color.a, 1e-3);
#endif
    fragment = color;
}
#endif
