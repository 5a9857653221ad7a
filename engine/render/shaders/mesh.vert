#version 330 core
// Lit meshes, drawn instanced: one model matrix and colour per instance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uBend;  // bend x, bend y, bias x, bias y; all zero when the bend is off

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;  // the same at every vertex of an instance: nothing to interpolate
flat out vec4 vEmissive;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The curving world: further ahead, further off, growing with the square of the distance.
  float ahead = world.z - uCameraPosition.z;
  float dx = max(0.0, ahead - uBend.z);
  float dy = max(0.0, ahead - uBend.w);
  world.x += uBend.x * dx * dx;
  world.y += uBend.y * dy * dy;

  // Cofactors of the model's 3x3 part: the normal matrix up to scale, cheap and exact under
  // non-uniform scale; the sign keeps mirrored instances lit from the right side.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = cof * aNormal * handed;

  vWorldPosition = world.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmissive = iEmissive;
  gl_Position = uViewProjection * world;
}
