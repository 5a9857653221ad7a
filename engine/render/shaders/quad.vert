#version 330 core
// 2D quads in window pixels, y down.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreen;

out vec2 vUv;
out vec4 vColor;

void main() {
  vec2 p = aPosition / uScreen * 2.0 - 1.0;
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
