/*
 * Draws one frame of the scene through the fixed-function pipeline from the program-wide scene,
 * camera and texture variables. drawFrame loads identity, places the camera, clears, turns the
 * whole scene by sceneAngle about y, then draws balls, room, pillars, the velocity arrows when
 * shown, and the bursts, in that order. Balls go to the sphere impostors when there are more than
 * builtInBallCount and the shaders can serve them; otherwise each is a display list or a glut
 * sphere. Drawing a burst also ages it unless burstsFrozen is set, so each drawn frame moves the
 * bursts on. frameFinisher then runs before the buffers are swapped.
 */
#include "render/frame.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include "physics/scene.h"
#include "render/ball_colours.h"
#include "render/graphics.h"
#include "render/sphere_impostors.h"
#include "render/textures.h"
#include "render/velocity_arrows.h"

namespace {

// Slots of textureIds; gles_frame.cpp uses the same four indices for its own textures.
constexpr int marbleSlot = 0;
constexpr int sparkSlot = 1;
constexpr int floorSlot = 2;
constexpr int wallSlot = 3;

// Field order s, t, x, y, z is the order in which sendQuad reads them and the tables below give
// them.
struct RoomVertex {
    GLfloat s, t;
    GLfloat x, y, z;
};

// Wound counter-clockwise from inside, so a wall seen from outside the room is culled. No normal:
// the room is lit with whatever normal the last sphere left current.
constexpr RoomVertex wallVertices[4][4] = {
    {{1, 0, 320, 320, 320},
     {1, 1, 320, -320, 320},
     {0, 1, -320, -320, 320},
     {0, 0, -320, 320, 320}},
    {{1, 0, -320, 320, -320},
     {1, 1, -320, -320, -320},
     {0, 1, 320, -320, -320},
     {0, 0, 320, 320, -320}},
    {{1, 0, 320, 320, -320},
     {1, 1, 320, -320, -320},
     {0, 1, 320, -320, 320},
     {0, 0, 320, 320, 320}},
    {{1, 0, -320, 320, 320},
     {1, 1, -320, -320, 320},
     {0, 1, -320, -320, -320},
     {0, 0, -320, 320, -320}},
};
// The floor lies at y = -320, and its front face points +y into the room: the cross product of the
// first two edges is (0, 409600, 0).
constexpr RoomVertex floorVertices[4] = {{1, 0, -320, -320, 320},
                                         {1, 1, 320, -320, 320},
                                         {0, 1, 320, -320, -320},
                                         {0, 0, -320, -320, -320}};

// Sends the four corners as they are, so it must be called between glBegin(GL_QUADS) and glEnd.
void sendQuad(const RoomVertex (&quad)[4]) {
    for (const RoomVertex& vertex : quad) {
        glTexCoord2f(vertex.s, vertex.t);
        glVertex3f(vertex.x, vertex.y, vertex.z);
    }
}

// Multiplies the current matrix, so drawFrame calls it right after glLoadIdentity. In follow mode
// the eye is 250 above ball 0 and 250 along +x, looking at where the ball will be one velocity
// step later: ball (0, 0, 0) with velocity (1, 0, 0) gives eye (250, 250, 0) and target (1, 0, 0).
void placeCamera() {
    constexpr double up[3] = {0.0, 1.0, 0.0};
    if (followBall != 0) {
        const Vector3& ball = ballPositions[0];
        const Vector3 target = ball + ballVelocities[0];
        gluLookAt(ball.x() + 250.0, ball.y() + 250.0, ball.z(), target.x(), target.y(), target.z(),
                  up[0], up[1], up[2]);
    } else {
        const Vector3 target = cameraPosition + cameraDirection;
        gluLookAt(cameraPosition.x(), cameraPosition.y(), cameraPosition.z(), target.x(),
                  target.y(), target.z(), up[0], up[1], up[2]);
    }
}

// Light 0 and the front material as the fixed-function pipeline holds them now.
SphereLight currentLight() {
    SphereLight light;
    GLfloat value[4];
    // GL returns the position in eye coordinates, as it was transformed when the light was set.
    glGetLightfv(GL_LIGHT0, GL_POSITION, light.position);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
    std::copy(value, value + 3, light.emission);
    GLfloat sceneAmbient[4];
    // The ambient term is scene ambient plus the light's ambient: 0.2 and 0.3 give 0.5.
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, value);
    for (int c = 0; c < 3; ++c) {
        light.ambient[c] = sceneAmbient[c] + value[c];
    }
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    std::copy(value, value + 3, light.diffuse);
    GLfloat materialSpecular[4];
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, value);
    // Per channel, material specular times light specular, the product the fixed-function lighting
    // forms.
    for (int c = 0; c < 3; ++c) {
        light.specular[c] = materialSpecular[c] * value[c];
    }
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &light.shininess);
    return light;
}

// Above the built-in count, by the shaders when the driver has them: one quad per ball.
bool drawBallsByShaders() {
    // Returning false leaves the balls to the loop in drawBalls.
    if (ballCount <= builtInBallCount || !sphereShadersReady(ballCount)) {
        return false;
    }
    GLfloat modelView[16];
    GLfloat projection[16];
    // Read after placeCamera and the scene turn, so the impostors get the same transform the rest
    // of the frame uses.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Two boxes per burst, so room for every burst being visible at once.
    ExactDepthBox aroundBursts[2 * burstCount];
    int boxes = 0;
    for (const Burst& burst : bursts) {
        // Same visibility test as drawBursts. The boxes take each burst's scale before drawBursts
        // ages it later in this frame.
        if (burst.alpha >= 0.0f) {
            addBurstBoxes(burst, aroundBursts, boxes);
        }
    }
    drawSphereImpostors(ballPositions, ballCount, modelView, projection, currentLight(),
                        aroundBursts, boxes);
    return true;
}

void drawBalls() {
    if (drawBallsByShaders()) {
        return;
    }
    for (int i = 0; i < ballCount; ++i) {
        // Colours repeat every ballColourCount balls by index.
        glColor3fv(ballColours[i % ballColourCount]);
        glPushMatrix();
        const Vector3& position = ballPositions[i];
        glTranslatef(static_cast<GLfloat>(position.x()), static_cast<GLfloat>(position.y()),
                     static_cast<GLfloat>(position.z()));
        // A list id of 0 means no display list was built, so a glut sphere of radius 20 is drawn
        // instead.
        if (ballListId != 0) {
            glCallList(ballListId);
        } else {
            glutSolidSphere(20.0, 20, 20);
        }
        glPopMatrix();
    }
}

void drawRoom() {
    // Texturing turned on here stays on through the pillars and bursts until drawFrame turns it
    // off.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureIds[wallSlot]);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const auto& wall : wallVertices) {
        sendQuad(wall);
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, textureIds[floorSlot]);
    glBegin(GL_QUADS);
    sendQuad(floorVertices);
    glEnd();
}

// Tubes run along +z of their own frame from z = 0; each is 1000 long, centred by the last
// translation, and drawn 20 thinner than the surface the physics collides with.
void drawPillars() {
    // Relies on GL_TEXTURE_2D left enabled by drawRoom.
    glBindTexture(GL_TEXTURE_2D, textureIds[marbleSlot]);
    glColor3f(0.5f, 0.5f, 0.5f);

    glPushMatrix();
    // The 90-degree turn about x maps the tube's +z axis onto -y; after the -500 shift the tube
    // spans y = 500 down to -500 through the origin.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -500.0f);
    gluCylinder(pillarQuadric, 60.0, 60.0, 1000.0, 20, 2);
    glPopMatrix();

    glPushMatrix();
    // Unrotated, so this tube runs along z from -500 to 500 at x = 200, y = -300.
    glTranslatef(200.0f, -300.0f, -500.0f);
    gluCylinder(pillarQuadric, 60.0, 60.0, 1000.0, 20, 2);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(-200.0f, 0.0f, 0.0f);
    // Turned 135 degrees about x and centred on (-200, 0, 0), with radius 30.
    glRotatef(135.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -500.0f);
    gluCylinder(pillarQuadric, 30.0, 30.0, 1000.0, 20, 2);
    glPopMatrix();
}

// Additive glow, depth-tested but leaving the depth buffer alone.
void drawBursts() {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, textureIds[sparkSlot]);
    for (Burst& burst : bursts) {
        if (burst.alpha < 0.0f) {
            continue;
        }
        glPushMatrix();
        // Ageing comes before drawing, so a burst starting at alpha 1 and scale 1 is first drawn
        // at alpha 0.99 and scale 1.03.
        if (burstsFrozen == 0) {
            ageBurst(burst);
        }
        glColor4f(1.0f, 1.0f, 0.0f, burst.alpha);
        glScalef(burst.scale, burst.scale, burst.scale);
        // Undo the scale on the offset so the sprite's centre lands on the burst's position.
        const Vector3& position = burst.position;
        // The matrix is scale times translation, so a sprite point v lands at scale * v +
        // position: with scale 2 and position (100, 0, 0) the translation is (50, 0, 0) and the
        // centre ends at 100.
        glTranslatef(static_cast<GLfloat>(position.x() / burst.scale),
                     static_cast<GLfloat>(position.y() / burst.scale),
                     static_cast<GLfloat>(position.z() / burst.scale));
        glCallList(burstListId);
        glPopMatrix();
    }
    // Restores depth writes so the next frame's clear and balls write depth again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace

void drawFrame() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    placeCamera();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Applied after the camera, so every object drawn below, impostors included, turns with the
    // scene.
    glRotatef(sceneAngle, 0.0f, 1.0f, 0.0f);

    drawBalls();
    drawRoom();
    drawPillars();
    if (velocityArrowsShown != 0) {
        drawVelocityArrows();
    }
    drawBursts();

    // Turns off the texturing that drawRoom left on, before frameFinisher sees the state.
    glDisable(GL_TEXTURE_2D);
    if (frameFinisher != nullptr) {
        frameFinisher();
    }
    glutSwapBuffers();
}
