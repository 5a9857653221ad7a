#version 330 core
// One triangle over the whole screen at the far plane.
noperspective out vec3 vRay;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray up to a positive factor (far.w): affine across the screen, so interpolated as it
  // is and normalised per pixel. Its y clips exactly above the horizon, where the ray climbs;
  // enabled only with fog, where the sky below the horizon is the fog colour the frame was
  // cleared to.
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz - uCameraPosition * far.w;
  gl_ClipDistance[0] = vRay.y;
  gl_Position = vec4(p, 1.0, 1.0);
}
