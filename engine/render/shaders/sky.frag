#version 330 core
// A vertical gradient, or a dome with a sun glow and drifting clouds; the fog colour takes over
// at the horizon so distant fogged ground meets the sky without a seam.
noperspective in vec3 vRay;

uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uUseHorizon;
uniform int uDome;
uniform vec2 uRotation;  // cosine and sine of the turn
uniform float uCloudCover;
uniform float uTime;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFog;  // 1 when on
uniform sampler2D uNoise;  // a hash per lattice point, repeating, filtered linearly

out vec4 fragColor;

// Value noise: the lattice's hashes blended by a smoothstep, which the filter does in one fetch
// when it is asked for the point the smoothstep moves the sample to.
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = p - i;
  vec2 u = f * f * (3.0 - 2.0 * f);
  return texture(uNoise, (i + u + 0.5) * (1.0 / 256.0)).r;
}

float Clouds(vec2 p) {
  float s = 0.5 * Noise(p);
  p = p * 2.03 + vec2(1.7, 9.2);
  s += 0.25 * Noise(p);
  p = p * 2.03 + vec2(1.7, 9.2);
  s += 0.125 * Noise(p);
  p = p * 2.03 + vec2(1.7, 9.2);
  return s + 0.0625 * Noise(p);
}

void main() {
  vec3 dir = normalize(vRay);
  float y = clamp(dir.y, -1.0, 1.0);
  vec3 c;
  if (uUseHorizon == 0) {
    c = mix(uBottom, uTop, y * 0.5 + 0.5);
  } else if (y >= 0.0) {
    c = mix(uHorizon, uTop, sqrt(y));
  } else {
    c = mix(uHorizon, uBottom, sqrt(-y));
  }
  if (uDome != 0) {
    // Powers by products: s^12 for the glow, s^900 = s^512 s^256 s^128 s^4 for the disc.
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += uSunColor * (s512 * s256 * s128 * s4 * 1.2 + s8 * s4 * 0.18);
    if (y > 0.0) {
      vec2 d = vec2(uRotation.x * dir.x - uRotation.y * dir.z, uRotation.y * dir.x + uRotation.x * dir.z);
      vec2 q = d / (y + 0.12) * 1.6 + vec2(uTime * 0.01, 0.0);
      float k = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.25, Clouds(q));
      c = mix(c, vec3(1.0), k * 0.85 * smoothstep(0.0, 0.25, y));
    }
  }
  if (uFog > 0.5) c = mix(c, uFogColor, 1.0 - smoothstep(0.0, 0.2, y));
  fragColor = vec4(c, 1.0);
}
