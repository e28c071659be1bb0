/*
 * Lets only colliders on the ball layer through and leaves it to the ball whether it bounces again
 * or lands for good.
 */
#include "game/bottom_border_check.h"

#include "engine/log.h"
#include "engine/physics.h"
#include "game/layer_manager.h"
#include "game/new_ball.h"

void BottomBorderCheck::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->Layer() != LayerManager::Instance()->LayerBall) return;
    if (NewBall* ball = other.gameObject()->GetComponent<NewBall>()) {
        ball->CheckDead();
        engine::Log::Info("BallCheckDead!!!");
    }
}
