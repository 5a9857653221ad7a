#version 330 core
// A vertical gradient, or a dome with a sun glow and drifting clouds; the fog colour takes over
// at the horizon so distant fogged ground meets the sky without a seam.
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uUseHorizon;
uniform int uDome;
uniform float uRotation;  // radians
uniform float uCloudCover;
uniform float uTime;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec3 uFog;

out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

float Clouds(vec2 p) {
  float s = 0.0, a = 0.5;
  for (int i = 0; i < 4; ++i) {
    s += a * Noise(p);
    p = p * 2.03 + vec2(1.7, 9.2);
    a *= 0.5;
  }
  return s;
}

void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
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
    float s = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(s, 900.0) * 1.2 + pow(s, 12.0) * 0.18);
    if (y > 0.0) {
      float cr = cos(uRotation), sr = sin(uRotation);
      vec3 d = vec3(cr * dir.x - sr * dir.z, dir.y, sr * dir.x + cr * dir.z);
      vec2 q = d.xz / (d.y + 0.12) * 1.6 + vec2(uTime * 0.01, 0.0);
      float k = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.25, Clouds(q));
      c = mix(c, vec3(1.0), k * 0.85 * smoothstep(0.0, 0.25, y));
    }
  }
  if (uFog.z > 0.5) c = mix(c, uFogColor, 1.0 - smoothstep(0.0, 0.2, y));
  fragColor = vec4(c, 1.0);
}
