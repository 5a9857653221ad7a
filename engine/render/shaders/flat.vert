#version 330 core
// Opaque meshes whose faces are flat: the normal is constant on a face, so everything that hangs
// on the normal alone is lit here once, and what hangs on the view travels as dot products that
// stay linear across the face. The software rasteriser sets up and interpolates every component
// of every output for every triangle, so they are as few as the look allows.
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
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;

out vec3 vToCamera;    // camera minus the bent position: its length gives the fog distance
out vec2 vDots;        // n.(camera - p), L.(camera - p)
flat out vec3 vFace;   // n.L, specular weight, rim weight
flat out vec3 vBase;   // the lit colour; with a texture, what the picture is multiplied by
#ifdef TEXTURED
out vec2 vUv;
flat out vec3 vEmissive;
#endif

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  float ahead = world.z - uCameraPosition.z;
  float dx = max(0.0, ahead - uBend.z);
  float dy = max(0.0, ahead - uBend.w);
  world.x += uBend.x * dx * dx;
  world.y += uBend.y * dy * dy;

  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(cof * aNormal * handed);

  vec3 e = uCameraPosition - world.xyz;
  float ndl = dot(n, uToSun);
  vec3 light;
  if (iEmissive.a > 0.5) {
    light = vec3(1.0);
    vFace = vec3(ndl, 0.0, 0.0);
  } else {
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    light = uAmbient * (0.85 + 0.25 * n.y) + uSunColor * diffuse;
    vFace = vec3(ndl, ndl > 0.0 ? 0.22 : 0.0, 0.18);
  }
  vToCamera = e;
  vDots = vec2(dot(n, e), dot(uToSun, e));
#ifdef TEXTURED
  vBase = iColor.rgb * light;
  vEmissive = iEmissive.rgb;
  vUv = aUv;
#else
  vBase = iColor.rgb * light + iEmissive.rgb;
#endif
  gl_Position = uViewProjection * world;
}
