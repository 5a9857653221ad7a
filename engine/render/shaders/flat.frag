#version 330 core
// The same light as mesh.frag for flat faces, with the per-face part done in flat.vert.
in vec3 vToCamera;
flat in vec3 vLight;
flat in vec3 vFace;
in vec2 vDots;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmissive;

uniform sampler2D uTexture;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, 1 when on
uniform int uTextured;

out vec4 fragColor;

void main() {
  vec4 base = uTextured != 0 ? vColor * texture(uTexture, vUv) : vColor;
  float d = length(vToCamera);
  float inv = 1.0 / d;
  float ndv = vDots.x * inv;
  // |L + v| from L.v, both unit vectors.
  float ndh = (vFace.x + ndv) * inversesqrt(2.0 + 2.0 * vDots.y * inv);
  float s1 = max(ndh, 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float r1 = 1.0 - max(ndv, 0.0);
  vec3 colour = base.rgb * vLight + uSunColor * (s16 * s16 * s16 * vFace.y) + uFogColor * (r1 * r1 * r1 * vFace.z) +
                vEmissive;
  if (uFog.z > 0.5) {
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    colour = mix(colour, uFogColor, f);
  }
  fragColor = vec4(colour, 1.0);
}
