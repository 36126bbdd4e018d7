// Fog by distance and height, worked out from the depth buffer and blended over the scene.

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vUv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform highp sampler2D uDepth;
uniform mat4 uFromClip;
uniform vec3 uEye;
uniform vec4 uColor;
uniform vec3 uDistance; // start, end, density
uniform vec3 uHeight;   // min, max, density
uniform vec4 uNoise;    // scale, intensity, drift
uniform float uDensity;
uniform float uSky;
out vec4 fragment;

void main() {
    float depth = texture(uDepth, vUv).r;
    vec4 point = uFromClip * vec4(vec3(vUv, depth) * 2.0 - 1.0, 1.0);
    vec3 offset = point.xyz / point.w;
    vec3 world = uEye + offset;
    float range = length(offset);
    float low = clamp((uHeight.y - world.y) / max(uHeight.y - uHeight.x, 1e-3), 0.0, 1.0);
#ifdef BAND
    float amount = low;
#else
    float far = clamp((range - uDistance.x) / max(uDistance.y - uDistance.x, 1e-3), 0.0, 1.0);
    vec2 p = world.xz * uNoise.x * 6.0 + uNoise.zw;
    float swirl = 1.0 + uNoise.y * sin(p.x + 1.7 * sin(p.y * 0.8)) * sin(p.y + 1.3 * sin(p.x * 0.6));
    float amount = 1.0 - exp(-uDensity * range * (far * uDistance.z + low * uHeight.z) * swirl);
    amount *= depth < 1.0 ? 1.0 : uSky;
#endif
    fragment = vec4(uColor.rgb, 1.0) * amount * uColor.a;
}
#endif
