/*
 * Switches the desktop frame to the ES 2.0 path. It checks the driver's GL version, loads the
 * shader entry points and prepares the ES frame with the textures already loaded, then installs
 * the hooks used by the panel and the shooter. Each failing step returns false with a one-line
 * reason before glesFrameOn is set.
 */
#include "app/gles_display.h"

#include <GL/freeglut.h>

#include "app/gles_panel.h"
#include "app/overlay_font.h"
#include "app/shoot.h"
#include "render/gl_functions.h"
#include "render/gles_frame.h"
#include "render/sphere_impostors.h"
#include "render/textures.h"

namespace {

// The toolkit's font is copied through the fixed-function pipeline, in window pixels.
bool copyToolkitGlyphs() {
    // A projection matching the viewport's pixels is set up around prepareOverlayFont and then
    // popped. This restores the frame's own matrices and its enable, transform and texture state.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const bool ready = prepareOverlayFont();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return ready;
}

} // namespace

bool startGlesFrame(std::string& problem) {
    const GlVersion version =
        parseGlVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Below 2.0 there is no GLSL.
    if (version.major < 2) {
        problem = "the OpenGL driver has no shaders (version 2.0 needed)";
        return false;
    }
    GlFunctions functions{};
    if (!loadGlFunctions(glutGetProcAddress, functions)) {
        problem = "the OpenGL driver lacks shader functions";
        return false;
    }
    // The fixed-function frame's textures, already read: the images are read and told once.
    if (!prepareGlesFrame(functions, version.es ? GlslTarget::Es100 : GlslTarget::Desktop120,
                          textureIds, problem)) {
        return false;
    }
    prepareGlesPanelGlyphs = copyToolkitGlyphs;
    glesPanelLineHeight = glutBitmapHeight(GLUT_BITMAP_9_BY_15);
    makeRoomForShots = reserveSphereImpostors;
    glesFrameOn = 1;
    return true;
}
