// For the sanitizer build: a program that starts the toolkit, the GL driver and SDL's audio as
// Spherarium does, so that their own leaks are there at exit, and that with "leak" loses one
// allocation of its own in a display callback, inside the toolkit's main loop. Under the leak
// checker, with the program's built-in suppressions, it must end with 0 without "leak" and fail
// with it. Usage: leak_probe [leak]
#include <GL/freeglut.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "platform/sound_player.h"
#include "render/graphics_driver.h"

namespace {

bool leaking = false;
void* volatile lost = nullptr;

[[gnu::noinline]] void loseAnAllocationOfOurOwn() {
    lost = ::operator new(48);
    lost = nullptr;
}

void display() {
    if (leaking) {
        loseAnAllocationOfOurOwn();
        leaking = false;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

} // namespace

int main(int argc, char** argv) {
    leaking = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    keepSoundOffTheSessionBus();
    int toolkitArgc = 1;
    glutInit(&toolkitArgc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("leak probe");
    keepGraphicsDriverLoaded();
    glutDisplayFunc(display);
    // The device opens, then the file is refused: SDL's audio and D-Bus are up.
    preloadSound("no-such-sound.wav");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int frame = 0; frame < 20 || (soundStatus("no-such-sound.wav") == SoundStatus::Loading &&
                                       std::chrono::steady_clock::now() < deadline);
         ++frame) {
        glutPostRedisplay();
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::exit(soundStatus("no-such-sound.wav") == SoundStatus::Unplayable ? 0 : 3);
}
