// Puts the scene back to its initial values before every test and counts the collision sounds
// instead of playing them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "physics/scene.h"
#include "physics/simulation.h"

inline int soundCalls = 0;
inline double lastClosingSpeed = 0.0;

inline void countSound(double closingSpeed) {
    ++soundCalls;
    lastClosingSpeed = closingSpeed;
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setUpSceneValues();
        for (Vector3& p : previousPositions) {
            p = Vector3();
        }
        timeStep = 0.6;
        gravity = Vector3(0, -0.05, 0);
        sceneAngle = 0.0f;
        soundEnabled = 1;
        followBall = 0;
        lastStepPasses = 0;
        soundCalls = 0;
        lastClosingSpeed = 0.0;
        savedPlayer_ = contactSound;
        contactSound = &countSound;
    }

    void TearDown() override { contactSound = savedPlayer_; }

    /// Places ball k so that its velocity is v once the step has added its gravity.
    static void placeBall(int k, const Vector3& position, const Vector3& v) {
        ballPositions[k] = position;
        ballVelocities[k] = v - gravity * timeStep;
    }

    static int usedBursts() {
        int used = 0;
        for (const Burst& burst : bursts) {
            used += burst.alpha > 0.0f ? 1 : 0;
        }
        return used;
    }

  private:
    void (*savedPlayer_)(double) = nullptr;
};

/// The same bits in every component, and the same status. (Not memcmp of the whole vector: its
/// padding bytes are whatever a copy left in them, which differs between compilers.)
inline bool sameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a.x_, &b.x_, sizeof a.x_) == 0 &&
           std::memcmp(&a.y_, &b.y_, sizeof a.y_) == 0 &&
           std::memcmp(&a.z_, &b.z_, sizeof a.z_) == 0 && a.status_ == b.status_;
}

#define EXPECT_VECTOR_NEAR(actual, ex, ey, ez, tolerance)                                          \
    do {                                                                                           \
        const Vector3 v_ = (actual);                                                               \
        EXPECT_NEAR(v_.x(), (ex), (tolerance));                                                    \
        EXPECT_NEAR(v_.y(), (ey), (tolerance));                                                    \
        EXPECT_NEAR(v_.z(), (ez), (tolerance));                                                    \
    } while (0)
