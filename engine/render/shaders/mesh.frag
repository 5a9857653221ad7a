#version 330 core
// Bright, soft lighting: Lambert from the sun, a sky-and-ground ambient, a touch of specular and
// rim, then linear fog towards the fog colour.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmissive;  // rgb added on top; a above 0.5 means unlit

uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uToSun;     // unit vector towards the light
uniform vec3 uSunColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;       // start, end, 1 when on
uniform int uTransparent;
uniform int uTextured;  // 0: the white texture is bound, so the colour alone is the same

out vec4 fragColor;

void main() {
  vec4 base = uTextured != 0 ? vColor * texture(uTexture, vUv) : vColor;
  vec3 colour;
  if (vEmissive.a > 0.5) {
    colour = base.rgb + vEmissive.rgb;
  } else {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float ndl = dot(n, uToSun);
    // Wrapped a little so the shadow side keeps its shape instead of going flat.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 ambient = uAmbient * (0.85 + 0.25 * n.y);
    vec3 h = normalize(uToSun + v);
    // Powers by products: the software rasteriser pays dearly for pow on every pixel.
    float s1 = max(dot(n, h), 0.0);
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float spec = ndl > 0.0 ? s16 * s16 * s16 * 0.22 : 0.0;
    float r1 = 1.0 - max(dot(n, v), 0.0);
    float rim = r1 * r1 * r1 * 0.18;
    colour = base.rgb * (ambient + uSunColor * diffuse) + uSunColor * spec + uFogColor * rim + vEmissive.rgb;
  }
  if (uFog.z > 0.5) {
    float d = length(vWorldPosition - uCameraPosition);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    colour = mix(colour, uFogColor, f);
  }
  fragColor = vec4(colour, uTransparent != 0 ? base.a : 1.0);
}
