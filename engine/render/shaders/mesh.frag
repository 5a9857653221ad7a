#version 330 core
// Bright, soft lighting: Lambert from the sun, a sky-and-ground ambient, a touch of specular and
// rim, then linear fog towards the fog colour.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmissive;  // rgb added on top; a above 0.5 means unlit

#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uCameraPosition;
uniform vec3 uToSun;     // unit vector towards the light
uniform vec3 uSunColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;       // scale and offset taking the distance to the fog amount; zero when off
uniform int uTransparent;

out vec4 fragColor;

void main() {
#ifdef TEXTURED
  vec4 base = vColor * texture(uTexture, vUv);
#else
  vec4 base = vColor;
#endif
  vec3 toCamera = uCameraPosition - vWorldPosition;
  float d2 = dot(toCamera, toCamera);
  float inv = inversesqrt(d2);
  vec3 colour;
  if (vEmissive.a > 0.5) {
    colour = base.rgb + vEmissive.rgb;
  } else {
    vec3 n = normalize(vNormal);
    vec3 v = toCamera * inv;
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
  colour = mix(colour, uFogColor, clamp(d2 * inv * uFog.x + uFog.y, 0.0, 1.0));
  fragColor = vec4(colour, uTransparent != 0 ? base.a : 1.0);
}
