#version 330 core
// The same light as mesh.frag for flat faces, with the per-face part done in flat.vert.
in vec3 vToCamera;
in vec2 vDots;
flat in vec3 vFace;
flat in vec3 vBase;
#ifdef TEXTURED
in vec2 vUv;
flat in vec3 vEmissive;
uniform sampler2D uTexture;
#endif

uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec2 uFog;  // scale and offset taking the distance to the fog amount; zero when off

out vec4 fragColor;

void main() {
#ifdef TEXTURED
  vec3 base = vBase * texture(uTexture, vUv).rgb + vEmissive;
#else
  vec3 base = vBase;
#endif
  float d2 = dot(vToCamera, vToCamera);
  float inv = inversesqrt(d2);
  float ndv = vDots.x * inv;
  // |L + v| from L.v, both unit vectors.
  float ndh = (vFace.x + ndv) * inversesqrt(2.0 + 2.0 * vDots.y * inv);
  float s1 = max(ndh, 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float r1 = 1.0 - max(ndv, 0.0);
  vec3 colour = base + uSunColor * (s16 * s16 * s16 * vFace.y) + uFogColor * (r1 * r1 * r1 * vFace.z);
  float f = clamp(d2 * inv * uFog.x + uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, f), 1.0);
}
