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

#ifdef SMOOTH_EDGES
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
#else
vec4 Scene() {
    return texture(uScene, vUv);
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
    color = mix(color, 0.5 * (texture(uScene, start) + texture(uScene, start - stride)),
                min(amount * uBlur * 4.0, 0.9));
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
