#version 330 core
// One triangle over the whole screen at the far plane.
out vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  // Above the horizon where the view ray climbs: far.y / far.w - camera y, times far.w (positive),
  // is affine across the screen, so clipping by it is exact. Enabled only with fog, where the sky
  // below the horizon is the fog colour the frame was cleared to.
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_ClipDistance[0] = far.y - uCameraPosition.y * far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
