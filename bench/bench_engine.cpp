// Engine core: resuming waiting sequences and collider queries.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace beatfall {
namespace {

struct Holder : Component {};

Sequence waitForever(int* resumed) {
    while (true) {
        co_await wait(1.0 / 60.0);
        ++*resumed;
    }
}

// One frame's resumption of 1,000 sequences, each of which is due every frame.
void resumeThousandWaitingSequences(benchmark::State& state) {
    Time time;
    Scene scene{"bench", nullptr, time};
    auto& holder = scene.world().addChild("holder").addComponent<Holder>();
    time.beginFrame(1.0 / 60);
    scene.update();
    int resumed = 0;
    for (int i = 0; i < 1000; ++i) holder.startSequence(waitForever(&resumed));
    for (auto _ : state) {
        time.beginFrame(1.0 / 60);
        scene.tickSequences(FramePhase::Update);
    }
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(resumeThousandWaitingSequences);

// The same sequences waiting on a deadline that has not come: the cost of checking them.
void checkThousandSleepingSequences(benchmark::State& state) {
    Time time;
    Scene scene{"bench", nullptr, time};
    auto& holder = scene.world().addChild("holder").addComponent<Holder>();
    time.beginFrame(1.0 / 60);
    scene.update();
    for (int i = 0; i < 1000; ++i) {
        holder.startSequence([]() -> Sequence { co_await wait(1e9); }());
    }
    for (auto _ : state) {
        time.beginFrame(1.0 / 60);
        scene.tickSequences(FramePhase::Update);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(checkThousandSleepingSequences);

// 200 boxes in a grid, as many as a busy play field holds.
void fillColliders(Scene& scene) {
    for (int i = 0; i < 200; ++i) {
        Node& node = scene.world().addChild("box");
        node.position = {static_cast<float>(i % 20) * 0.3F - 3.0F, static_cast<float>(i / 20) * 1.0F - 5.0F};
        node.collider = Collider{{0.2F, 0.8F}, {0, -0.832F}, "Circle"};
    }
}

void pointQueryOver200Colliders(benchmark::State& state) {
    Time time;
    Scene scene{"bench", nullptr, time};
    fillColliders(scene);
    float x = -3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.overlapPoint({x, -3.0F}));
        x = x > 3 ? -3 : x + 0.01F;
    }
}
BENCHMARK(pointQueryOver200Colliders);

void rectangleQueryOver200Colliders(benchmark::State& state) {
    Time time;
    Scene scene{"bench", nullptr, time};
    fillColliders(scene);
    std::vector<Node*> hits;
    hits.reserve(200);
    for (auto _ : state) {
        scene.overlapRect(Rect{{0, -3}, {1.4F, 4}}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(rectangleQueryOver200Colliders);

}  // namespace
}  // namespace beatfall
