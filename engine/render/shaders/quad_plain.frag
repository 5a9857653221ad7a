#version 330 core
// Quads without a picture: the white texture would only multiply by one.
in vec4 vColor;

out vec4 fragColor;

void main() { fragColor = vColor; }
