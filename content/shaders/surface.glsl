// Every mesh. Light is worked out per vertex and each feature is a define, because on a software rasteriser the
// cost is in the fragments. Positions are relative to the camera; colours stay in sRGB throughout.

// The fog volume comes by the parts of it that the view uses, by distance and towards the ground: the rasteriser
// works out every branch for every pixel, so a part that adds nothing is left out of the program instead.
#if defined(MIST_FAR) || defined(MIST_LOW)
#define MIST
#endif
// What a vertex passes on of the volume: see `MistTerms`.
#ifdef MIST_FAR
#define MIST_TERMS vec4
#else
#define MIST_TERMS vec2
#endif

// Every value passed on costs the rasteriser's setup of each triangle a plane: one that the fragment does not use is
// left out. Working one out again for every fragment, such as the depth from 1 / gl_FragCoord.w, costs the shading
// threads more than its plane saves.
#ifdef TRANSLUCENT
VARYING vec4 vColor; // in shadow
#else
VARYING vec3 vColor; // in shadow; opaque, it needs no alpha
#endif
#ifndef NO_FOG // a surface that takes no fog
VARYING float vFog; // not clamped, so that it interpolates truly across a large triangle
#endif
#ifdef SHADOW
VARYING vec3 vSunlight;
VARYING vec4 vShadow; // place in the shadow map; w fades the shadow out with distance
#endif
#ifdef GLOSS
VARYING vec4 vNormal; // w is the gloss
#endif
#if defined(GLOSS) || defined(MASKED) || (defined(MIST) && defined(BEHIND))
VARYING vec3 vPosition;
#endif
#if defined(MIST) && !defined(BEHIND)
VARYING MIST_TERMS vMist;
#endif
#if defined(TEXTURE) || PATTERN != 0
VARYING vec2 vUv;
#endif
// An opaque surface under a sea of fog writes into the alpha how much of it the fog leaves, for a pass to lay the fog
// by. Where the fragment has its place, it works that out from the height; elsewhere the share is passed on.
#ifdef SEA_OF_FOG
#if defined(GLOSS) || (defined(MIST) && defined(BEHIND))
#define SEA_SHARE (uSea.x + uSea.y * vPosition.y)
#else
VARYING float vSea; // not clamped
#define SEA_SHARE vSea
#endif
uniform vec3 uSea; // what the fog leaves at the eye's height, its change with height, and the least
#endif

uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uForward;

#ifdef MIST
uniform float uFar;
uniform vec4 uMistColor;
// What the pixels share is worked out once for the view: the densities come with the volume's own and the scale of
// exp2, the top is above the eye, and the swirls count turns, with the eye's place and the drift in their offset.
uniform vec3 uMistDistance; // start, 1 / depth, density
uniform vec3 uMistHeight;   // top, 1 / depth, density
uniform vec4 uMistNoise;    // turns a metre, intensity, offset

// A sine of a number of turns to within a thousandth, in a fraction of the built-in's work: the swirls take four for
// every vertex, and for every pixel of what is drawn behind everything.
float Wave(float turns) {
    turns -= roundEven(turns);
    float y = turns * (8.0 - 16.0 * abs(turns));
    return y * (0.775 + 0.225 * abs(y));
}

// Fog that thickens with distance and towards the ground, in slow swirls tens of metres wide. The swirls change slowly
// across a face, and are worked out at its vertices, with the distance under the height fog alone; where the distance
// fog begins and where the height fog ends cross a face sharply, and each pixel finds them. The terms that the
// vertices pass on are the place and the swirl there with the distance fog, else the distance times the swirl and how
// far into the height fog, unclamped.
MIST_TERMS MistTerms(vec3 offset) {
    vec2 p = offset.xz * uMistNoise.x + uMistNoise.zw;
    // The waves of the swirl, in turns: 1.7 and 1.3 radians of the inner ones bend the outer ones.
    float swirl = 1.0 + uMistNoise.y * Wave(p.x + 0.27056340 * Wave(p.y * 0.8)) *
                            Wave(p.y + 0.20690143 * Wave(p.x * 0.6));
#ifdef MIST_FAR
    return vec4(offset, swirl);
#else
    return vec2(length(offset) * swirl, (uMistHeight.x - offset.y) * uMistHeight.y);
#endif
}

float Mist(MIST_TERMS terms) {
#ifdef MIST_FAR
    float range = length(terms.xyz);
    float density = clamp((range - uMistDistance.x) * uMistDistance.y, 0.0, 1.0) * uMistDistance.z;
#ifdef MIST_LOW
    density += clamp((uMistHeight.x - terms.y) * uMistHeight.y, 0.0, 1.0) * uMistHeight.z;
#endif
    float thickness = range * terms.w * density;
#else
    float thickness = terms.x * clamp(terms.y, 0.0, 1.0) * uMistHeight.z;
#endif
    return (1.0 - exp2(-thickness)) * uMistColor.a;
}
#endif

#ifdef VERTEX
// A vertex's finish rides in the spare components, as every attribute is a fetch of its own for every vertex.
layout(location = 0) in vec4 aPosition; // w is the gloss
layout(location = 1) in vec4 aNormal;   // w is the glow
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 5) in mat3x4 aRows; // of the placement: three to fetch, where its columns would be four

uniform mat4 uToClip;
uniform mat4 uToShadowMap;
uniform vec3 uShadow; // normal offset, distance, strength
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uLamp; // position, range
uniform vec3 uLampColor;
uniform vec4 uFog; // linear scale and offset, exponential density, squared density
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSurface; // gloss, desaturation, 1 when double-sided
uniform vec4 uUv;

void main() {
    mat4x3 model = transpose(aRows);
    vec3 position = model * vec4(aPosition.xyz, 1.0);
    gl_Position = uToClip * vec4(position, 1.0);
    float depth = dot(position, uForward);
#ifdef NO_FOG
#elif defined(DENSE_FOG)
    vFog = 1.0 - exp(-max(depth, 0.0) * (uFog.z + depth * uFog.w));
#else
    vFog = depth * uFog.x + uFog.y;
#endif

    vec4 albedo = aColor * uColor;
    albedo.rgb = mix(albedo.rgb, vec3(dot(albedo.rgb, vec3(0.299, 0.587, 0.114))), uSurface.y);
#ifdef TRANSLUCENT
    vColor = vec4(albedo.rgb + uEmission, albedo.a);
#else
    vColor = albedo.rgb + uEmission;
#endif

#ifdef LIT
    vec3 scale = vec3(dot(model[0], model[0]), dot(model[1], model[1]), dot(model[2], model[2]));
    vec3 normal = normalize(mat3(model) * (aNormal.xyz / max(scale, 1e-12)));
    if (uSurface.z * dot(normal, position) > 0.0) normal = -normal;

    // Shade deepens a colour instead of greying it; the sun gives back what that took.
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * normal.y);
    vec3 shade = ambient * (0.7 + albedo.rgb * (0.3 / max(max(albedo.r, albedo.g), max(albedo.b, 1e-3))));
    vec3 sunlight = albedo.rgb * (uSunColor + ambient - shade);
    vec3 toLamp = uLamp.xyz - position;
    float range = length(toLamp) + 1e-4;
    shade += uLampColor * max(1.0 - range / uLamp.w, 0.0) * max(0.3 + 0.7 * dot(normal, toLamp) / range, 0.0);
    float facing = clamp(dot(normal, uToSun) * 0.92 + 0.08, 0.0, 1.0);
    sunlight *= facing * (1.5 - 0.5 * facing) * (1.0 - aNormal.w);
    vColor.rgb = albedo.rgb * mix(shade, vec3(1.1), aNormal.w) + uEmission;
#ifdef SHADOW
    vColor.rgb += sunlight * (1.0 - uShadow.z);
    vSunlight = sunlight * uShadow.z;
    vShadow = vec4((uToShadowMap * vec4(position + normal * uShadow.x, 1.0)).xyz, depth / uShadow.y * 4.0 - 3.0);
#else
    vColor.rgb += sunlight;
#endif
#ifdef GLOSS
    vNormal = vec4(normal, max(uSurface.x, aPosition.w));
#endif
#endif

#if defined(GLOSS) || defined(MASKED) || (defined(MIST) && defined(BEHIND))
    vPosition = position;
#endif
#if defined(MIST) && !defined(BEHIND)
    vMist = MistTerms(position);
#endif
#if defined(SEA_OF_FOG) && !defined(GLOSS) && !(defined(MIST) && defined(BEHIND))
    vSea = uSea.x + uSea.y * position.y;
#endif
#if defined(TEXTURE) || PATTERN != 0
    vUv = aUv * uUv.xy + uUv.zw;
#endif
}
#endif

#ifdef FRAGMENT
uniform vec3 uFogColor;
uniform float uCoverage; // 0 for additive
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec4 uFocus; // position, 1 / radius
uniform mat4 uToClipBox;
uniform float uClipSoftness;
out vec4 fragment;

#if PATTERN != 0
// In the order of Engine::Pattern.
float Pattern(vec2 uv) {
    vec2 p = uv * 2.0 - 1.0;
    float r = length(p);
#if PATTERN == 1
    return clamp((1.0 - r) / max(fwidth(r), 0.02), 0.0, 1.0);
#elif PATTERN == 2
    return smoothstep(1.0, 0.0, r) * (1.0 - 0.5 * r);
#elif PATTERN == 3
    return smoothstep(0.16, 0.06, abs(r - 0.82));
#elif PATTERN == 4
    return smoothstep(1.0, 0.85, sqrt(abs(p.x)) + sqrt(abs(p.y)));
#elif PATTERN == 5
    return smoothstep(1.0, 0.15, r) * max(smoothstep(-0.2, 0.4, sin(atan(p.y, p.x) * 10.0)), smoothstep(0.4, 0.1, r));
#elif PATTERN == 6
    return smoothstep(1.0, 0.2, abs(p.y));
#elif PATTERN == 7
    return 0.25 + 0.75 * smoothstep(0.23, 0.27, abs(fract(uv.x + uv.y) - 0.5));
#else
    return clamp(uv.y, 0.0, 1.0);
#endif
}
#endif

#ifdef SHADOW
float Sunlit() {
#ifdef SOFT_SHADOW
#if SOFT_SHADOW == 1
    vec3 a = vec3(0.9, 0.35, 0.0) * uShadowTexel;
    vec3 b = vec3(-a.y, a.x, 0.0);
    float lit = 0.25 * (texture(uShadowMap, vShadow.xyz + a) + texture(uShadowMap, vShadow.xyz - a) +
                        texture(uShadowMap, vShadow.xyz + b) + texture(uShadowMap, vShadow.xyz - b));
#else
    // A square of looks a texel apart, three a side or five; each look is itself filtered over its four texels.
    const int reach = SOFT_SHADOW - 1;
    float lit = 0.0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x)
            lit += texture(uShadowMap, vShadow.xyz + vec3(float(x), float(y), 0.0) * uShadowTexel);
    lit /= float((2 * reach + 1) * (2 * reach + 1));
#endif
#else
    float lit = texture(uShadowMap, vShadow.xyz);
#endif
    return min(max(lit, vShadow.w), 1.0);
}
#endif

void main() {
#ifdef TRANSLUCENT
    vec4 color = vColor;
#else
    vec4 color = vec4(vColor, 1.0);
#endif
    float lit = 1.0;
#ifdef SHADOW
    lit = Sunlit();
    color.rgb += vSunlight * lit;
#endif
#ifdef TEXTURE
    color *= texture(uTexture, vUv);
#endif
#ifdef GLOSS
    vec3 normal = normalize(vNormal.xyz);
    vec3 toEye = -normalize(mix(vPosition, uForward, float(gl_FragCoord.w == 1.0))); // w is 1 without perspective
    float highlight = pow(max(dot(normal, normalize(toEye + uToSun)), 0.0), 14.0 + 70.0 * vNormal.w);
    float rim = 1.0 - abs(dot(normal, toEye));
    color.rgb += sqrt(max(vNormal.w, 0.0)) * vec3(uSunColor.r * highlight * (0.25 + 0.75 * lit) + 0.22 * rim * rim * rim);
#endif
#ifdef NO_FOG
    float fog = 0.0;
#else
    float fog = clamp(vFog, 0.0, 1.0);
#endif
#ifdef TRANSLUCENT
#if PATTERN != 0
    color.a *= Pattern(vUv);
#endif
#ifdef MASKED
    color.a *= smoothstep(1.0, 0.4, distance(vPosition, uFocus.xyz) * uFocus.w);
    vec3 inside = 0.5 - abs((uToClipBox * vec4(vPosition, 1.0)).xyz);
    color.a *= smoothstep(0.0, uClipSoftness, min(inside.x, min(inside.y, inside.z)));
#endif
    color.a = clamp(color.a, 0.0, 1.0) * (1.0 - fog);
    fragment = vec4(min(color.rgb, 1.0) * color.a, color.a * uCoverage);
#else
    fragment = vec4(mix(color.rgb, uFogColor, fog), 1.0);
#ifdef MIST
#ifdef BEHIND
    MIST_TERMS mist = MistTerms(vPosition * (uFar / dot(vPosition, uForward))); // on the far plane, behind everything
#else
    MIST_TERMS mist = vMist;
#endif
    fragment.rgb = mix(min(fragment.rgb, 1.0), uMistColor.rgb, Mist(mist));
#endif
#ifdef SEA_OF_FOG
    fragment.a = clamp(SEA_SHARE, uSea.z, 1.0);
#endif
#endif
}
#endif
