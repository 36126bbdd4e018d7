// The one full-screen pass that takes a drawn scene to its destination, doing on the way whatever is switched on.

VARYING vec2 vUv;

// The speed blur moves no pixel nearer the middle than this, in the picture's coordinates.
const float Sharp = 0.2;

#ifdef VERTEX
void main() {
    // One triangle over the whole picture: the seam of two would be shaded once for each of them.
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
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
uniform vec3 uSeaOfFog; // its colour
uniform float uOpacity;
out vec4 fragment;

const vec3 Luma = vec3(0.299, 0.587, 0.114);

#ifdef OPAQUE
// Where only the colour of the result shows, the pass leaves alpha out of its work.
#define Texel vec3
const Texel EdgeWeights = Luma;
#else
#define Texel vec4
const Texel EdgeWeights = vec4(Luma, 0.5);
#endif

// A texel of the scene as it is seen: under a sea of fog, whose colour it takes as much as its alpha does not keep.
Texel Seen(vec4 texel) {
#ifdef SEA_OF_FOG
    texel.rgb = mix(uSeaOfFog, texel.rgb, texel.a);
#endif
    return Texel(texel);
}

Texel Read(ivec2 texel) {
    return Seen(texelFetch(uScene, texel, 0));
}

#ifdef PIXEL_FOR_TEXEL
// Where each pixel has a texel of its own, reading texels is cheaper for a software rasteriser than filtered taps.
// Rounded down, as a pixel of a block that reaches past the picture's edge may lie below nothing.
ivec2 Middle() {
#ifdef TO_TEXTURE
    return ivec2(floor(vUv * vec2(textureSize(uScene, 0))));
#else
    return ivec2(floor(gl_FragCoord.xy));
#endif
}
#endif

#if defined(SMOOTH_EDGES) && defined(PIXEL_FOR_TEXEL) && defined(FINE_DERIVATIVES)
// The filter below, for a rasteriser whose derivatives are the differences between the two pixels of a row, and of a
// column, of the block of two by two that it shades together: from them each pixel learns the texels that its
// partners read. Of its nine texels each pixel reads four, the block as a whole reading its own and those around it
// once each, which costs a software rasteriser less than reading each pixel's neighbours.
Texel Scene() {
    ivec2 middle = Middle();
    ivec2 last = textureSize(uScene, 0) - 1;
    // The partner's coordinate from the derivatives of the coordinate and of its square, so that it holds whichever
    // way up the picture is drawn and where the block reaches past the picture's edge.
    vec2 at = vec2(middle);
    vec2 unit = vec2(dFdx(at.x), dFdy(at.y)); // one way or the other
    vec2 toward = vec2(dFdx(at.x * at.x), dFdy(at.y * at.y)) * unit - 2.0 * at;
    vec2 side = toward * unit; // what takes a derivative to the partner's value less this pixel's
    ivec2 inside = clamp(middle, ivec2(0), last);
    ivec2 away = clamp(middle - ivec2(toward), ivec2(0), last);
    Texel self = Read(inside);
    Texel across = Read(ivec2(away.x, inside.y));
    Texel along = Read(ivec2(inside.x, away.y));
    Texel corner = Read(away);
    Texel besideX = self + side.x * dFdx(self); // the texels one step toward the partners
    Texel besideY = self + side.y * dFdy(self);
    Texel diagonal = besideX + side.y * dFdy(besideX);
    Texel acrossY = across + side.y * dFdy(across);
    Texel alongX = along + side.x * dFdx(along);
    Texel left = toward.x > 0.0 ? across : besideX;
    Texel right = toward.x > 0.0 ? besideX : across;
    Texel below = toward.y > 0.0 ? along : besideY;
    Texel above = toward.y > 0.0 ? besideY : along;
    vec2 edge = vec2(dot(below - above, EdgeWeights), dot(right - left, EdgeWeights));
    edge = clamp(edge / (min(abs(edge.x), abs(edge.y)) * 1.5 + 0.06), -1.0, 1.0);
    vec2 amount = abs(edge);
    bool rising = (edge.x >= 0.0) == (edge.y >= 0.0);
    Texel corners = rising == (toward.x == toward.y) ? diagonal + corner : acrossY + alongX;
    return mix(mix(self, 0.5 * (left + right), amount.x), mix(0.5 * (below + above), 0.5 * corners, amount.x),
               amount.y);
}
#elif defined(SMOOTH_EDGES) && defined(PIXEL_FOR_TEXEL)
// The filter below where each pixel has a texel of its own, from texels read once each, which costs a software
// rasteriser far less than filtered taps. The edge's direction comes from the four neighbours across the middle rather
// than from the pixel's corners. The two taps lie either side of the middle, so together they weigh each pair of
// opposite neighbours alike, and of the corner texels they need only the pair on the line through both taps.
Texel Scene() {
    ivec2 middle = Middle();
    ivec2 low = max(middle - 1, ivec2(0)), high = min(middle + 1, textureSize(uScene, 0) - 1);
    Texel left = Read(ivec2(low.x, middle.y));
    Texel right = Read(ivec2(high.x, middle.y));
    Texel below = Read(ivec2(middle.x, low.y));
    Texel above = Read(ivec2(middle.x, high.y));
    vec2 along = vec2(dot(below - above, EdgeWeights), dot(right - left, EdgeWeights));
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.5 + 0.06), -1.0, 1.0);
    vec2 amount = abs(along);
    bool rising = (along.x >= 0.0) == (along.y >= 0.0);
    Texel corners = Read(rising ? low : ivec2(low.x, high.y)) + Read(rising ? high : ivec2(high.x, low.y));
    return mix(mix(Read(middle), 0.5 * (left + right), amount.x),
               mix(0.5 * (below + above), 0.5 * corners, amount.x), amount.y);
}
#elif defined(SMOOTH_EDGES)
float Brightness(vec2 corner) {
    return dot(Seen(texture(uScene, vUv + corner * uTexel)), EdgeWeights);
}

// Finds the direction of an edge from the pixel's four corners and blurs along it.
Texel Scene() {
    float rising = Brightness(vec2(0.5, 0.5)) - Brightness(vec2(-0.5, -0.5));
    float falling = Brightness(vec2(0.5, -0.5)) - Brightness(vec2(-0.5, 0.5));
    vec2 along = vec2(falling - rising, falling + rising);
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.5 + 0.06), -1.0, 1.0) * uTexel;
    return 0.5 * (Seen(texture(uScene, vUv + along)) + Seen(texture(uScene, vUv - along)));
}
#elif defined(PIXEL_FOR_TEXEL)
Texel Scene() {
    return Read(Middle());
}
#else
Texel Scene() {
    return Seen(texture(uScene, vUv));
}
#endif

#ifdef BLUR
// A tap of the streak: the nearest texel, as the streak is dithered anyway, which costs a software rasteriser less
// than a filtered tap.
Texel Streak(vec2 uv) {
    return Read(ivec2(uv * vec2(textureSize(uScene, 0))));
}
#endif

void main() {
#ifdef BLUR
    // The middle, where the player looks, stays sharp.
    vec2 outward = vUv - 0.5;
    float amount = smoothstep(Sharp, 0.55, length(outward));
    vec2 stride = outward * (amount * uBlur * 0.03);
    // Two taps would show as two ghosts; shifting them from pixel to pixel makes a streak.
    float shift = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403)));
#ifdef SHORT_STREAK
    // Where the stride is a few texels at most, one tap shifted over both strides shows the same streak.
    Texel streak = Streak(vUv - stride * (2.0 * shift));
#else
    vec2 start = vUv - stride * shift;
    Texel streak = 0.5 * (Streak(start) + Streak(start - stride));
#endif
#ifdef STREAK_ONLY
    // Where the streak takes the most of each pixel that it takes, the pixel's own texel would add too little to show
    // for its read, the dearest part of the pass.
    Texel color = streak;
#else
    Texel color = mix(Scene(), streak, min(amount * uBlur * 4.0, 0.9));
#endif
#else
    Texel color = Scene();
#endif
#ifdef SATURATION
    color.rgb = mix(vec3(dot(color.rgb, Luma)), color.rgb, uSaturation);
#endif
#ifdef TO_TEXTURE
    color.rgb /= max(color.a, 1e-3);
#endif
#ifdef OPAQUE
    fragment = vec4(color, 1.0);
#else
    // Premultiplied, so a fade takes the colour with the alpha.
    fragment = color * uOpacity;
#endif
}
#endif
