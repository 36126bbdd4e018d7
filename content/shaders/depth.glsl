// Depth alone, for the shadow map.

#ifdef VERTEX
layout(location = 0) in vec4 aPosition; // w is the gloss
layout(location = 5) in mat3x4 aRows; // of the placement
uniform mat4 uToClip;

void main() {
    gl_Position = uToClip * vec4(transpose(aRows) * vec4(aPosition.xyz, 1.0), 1.0);
}
#else
void main() {}
#endif
