// A sea of fog laid over the scene by shares that change linearly across the picture, without reading the depth:
// over the opaque surfaces, whose alpha holds what the fog leaves of them, the share is 1 and the blending takes the
// alpha's; on the far plane, where nothing but the sky lies, it is the plane's.

VARYING float vShare; // not clamped, so that it interpolates truly

#ifdef VERTEX
uniform vec3 uShare; // at the bottom left, and its change across the picture and up it

void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0; // one triangle over the whole picture
    vShare = uShare.x + dot(uShare.yz, corner);
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0); // on the far plane
}
#else
uniform vec4 uColor;
out vec4 fragment;

void main() {
    fragment = vec4(uColor.rgb, 1.0) * (clamp(vShare, 0.0, 1.0) * uColor.a);
}
#endif
