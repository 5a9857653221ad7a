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
  float d = sqrt(d2);
  vec3 colour;
  if (vEmissive.a > 0.5) {
    colour = base.rgb + vEmissive.rgb;
  } else {
    // Two roots and two divisions a pixel instead of three of each, which the software rasteriser
    // pays most for: one inverse root gives both the normal's and the view's inverse lengths, and
    // the highlight works on the squared cosine, as flat.frag does.
    float nn = dot(vNormal, vNormal);
    float p = inversesqrt(nn * d2);  // 1 / (|normal| d)
    float invN = p * d;
    vec3 n = vNormal * invN;
    vec3 v = toCamera * (p * nn * invN);
    float ndl = dot(n, uToSun);
    float ndv = dot(n, v);
    // Wrapped a little so the shadow side keeps its shape instead of going flat.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 ambient = uAmbient * (0.85 + 0.25 * n.y);
    // n.h = (n.L + n.v) / |L + v|, and |L + v|^2 = 2 + 2 L.v. Powers by products: the software
    // rasteriser pays dearly for pow on every pixel.
    float a = ndl + ndv;
    float c2 = a > 0.0 ? a * a / max(2.0 + 2.0 * dot(uToSun, v), 1e-12) : 0.0;
    float c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
    float spec = ndl > 0.0 ? c16 * c16 * c16 * 0.22 : 0.0;
    float r1 = 1.0 - max(ndv, 0.0);
    float rim = r1 * r1 * r1 * 0.18;
    colour = base.rgb * (ambient + uSunColor * diffuse) + uSunColor * spec + uFogColor * rim + vEmissive.rgb;
  }
  colour = mix(colour, uFogColor, clamp(d * uFog.x + uFog.y, 0.0, 1.0));
  fragColor = vec4(colour, uTransparent != 0 ? base.a : 1.0);
}
