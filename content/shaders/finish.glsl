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
// The same filter where each pixel has a texel of its own: its nine texels are read once each, and the corners and
// the taps along the edge are mixed from them, which costs a software rasteriser far less than six filtered taps.
vec4 Scene() {
    ivec2 middle = Middle();
    ivec2 low = max(middle - 1, ivec2(0)), high = min(middle + 1, textureSize(uScene, 0) - 1);
    int columns[3] = int[3](low.x, middle.x, high.x);
    int rows[3] = int[3](low.y, middle.y, high.y);
    vec4 t[9]; // row by row, from the texel below and left of the pixel
    float b[9];
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            t[y * 3 + x] = texelFetch(uScene, ivec2(columns[x], rows[y]), 0);
            b[y * 3 + x] = dot(t[y * 3 + x], vec4(Luma, 0.5));
        }
    }
    float rising = 0.25 * ((b[4] + b[5] + b[7] + b[8]) - (b[0] + b[1] + b[3] + b[4]));
    float falling = 0.25 * ((b[1] + b[2] + b[4] + b[5]) - (b[3] + b[4] + b[6] + b[7]));
    vec2 along = vec2(falling - rising, falling + rising);
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.5 + 0.06), -1.0, 1.0);
    vec2 amount = abs(along);
    bool right = along.x >= 0.0;
    bool up = along.y >= 0.0;
    // The tap at +along mixes the middle with its neighbours on that side, the tap at -along with the others.
    vec4 ahead = mix(mix(t[4], right ? t[5] : t[3], amount.x),
                     mix(up ? t[7] : t[1], up ? (right ? t[8] : t[6]) : (right ? t[2] : t[0]), amount.x), amount.y);
    vec4 behind = mix(mix(t[4], right ? t[3] : t[5], amount.x),
                      mix(up ? t[1] : t[7], up ? (right ? t[0] : t[2]) : (right ? t[6] : t[8]), amount.x), amount.y);
    return 0.5 * (ahead + behind);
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
