#pragma once
// The physics layer numbers the gameplay classes compare against.
#include "core/singleton.h"

class LayerManager : public Singleton<LayerManager> {
  public:
    int LayerUI = 5;
    int LayerBall = 8;
    int LayerBrick = 9;
    int LayerProperty = 10;
};
