// The smallest SDL2 + OpenGL program the benchmarks compare the game with: it opens a 1280x720
// window, clears it and presents at 60 frames a second (vsync, else a sleep), says "First frame
// shown" on stderr after the first, and stops after the given number of frames (the start-up
// benchmark reads its memory afterwards) or, with no number, when it is closed or killed (the
// idle benchmark reads its CPU meanwhile).
//
//   plumwick_bare_window [FRAMES] [quad]
//
// With "quad" it also draws one blended, textured quad a frame through a two-line shader on a
// 3.3 core context, as the game's renderer does: the least a program that draws anything pays a
// software GL driver (its shader compiler and the compiled code), which a window that only
// clears never does.
#define GL_GLEXT_PROTOTYPES
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A quad with a 256x256 picture in the middle of the window, drawn with blending.
class OneQuad {
 public:
  OneQuad() {
    const char* vertex =
        "#version 330 core\nlayout(location = 0) in vec2 p;\nlayout(location = 1) in vec2 t;\nout vec2 uv;\n"
        "void main() { uv = t; gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D picture;\nout vec4 colour;\n"
        "void main() { colour = texture(picture, uv) * vec4(1.0, 1.0, 1.0, 0.8); }\n";
    _program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
      const GLuint shader = glCreateShader(kind);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(_program, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(_program);
    const float corners[] = {-0.2f, -0.35f, 0, 0, 0.2f, -0.35f, 1, 0, 0.2f, 0.35f, 1, 1,
                             -0.2f, -0.35f, 0, 0, 0.2f, 0.35f,  1, 1, -0.2f, 0.35f, 0, 1};
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    const std::vector<Uint32> pixels(256 * 256, 0xff3399ffu);
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  void Draw() const {
    glUseProgram(_program);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

 private:
  GLuint _program = 0, _vertexArray = 0, _buffer = 0, _texture = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until closed
  const bool drawsAQuad = argc > 2 && std::strcmp(argv[2], "quad") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  if (drawsAQuad) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  std::optional<OneQuad> quad;
  if (drawsAQuad) quad.emplace();
  bool running = true;
  for (int frame = 0; running && (frames == 0 || frame < frames); ++frame) {
    const Uint32 start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    glClearColor(0.4f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (quad) quad->Draw();
    SDL_GL_SwapWindow(window);
    if (frame == 0) std::fputs("First frame shown\n", stderr);
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 16) SDL_Delay(16 - spent);  // where vsync does not wait
  }
  quad.reset();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
