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
  // One root and one division a pixel, which the rasteriser pays most for. With d the distance,
  // n.h = (n.L + n.v) / |L + v| and |L + v|^2 = 2 + 2 L.v, so the squared cosine is
  // (d n.L + n.e)^2 / (d (2d + 2 L.e)), and 1/d is (2d + 2 L.e) times that denominator's inverse.
  float d = sqrt(dot(vToCamera, vToCamera));
  float half2 = 2.0 * (d + vDots.y);
  float r = 1.0 / max(d * half2, 1e-12);
  float a = vFace.x * d + vDots.x;
  float c2 = a > 0.0 ? a * a * r : 0.0;  // the cosine squared; none past 90 degrees
  float c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
  float r1 = 1.0 - max(vDots.x * half2 * r, 0.0);
  vec3 colour = base + uSunColor * (c16 * c16 * c16 * vFace.y) + uFogColor * (r1 * r1 * r1 * vFace.z);
  float f = clamp(d * uFog.x + uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, f), 1.0);
}
