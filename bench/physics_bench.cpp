// The cost of one physics step (1/60 s of game time) with many bodies:
//   Bouncing:  bodies flying about a closed box without gravity, never at rest.
//   Pile:      bodies dropped into the box, measured once they have settled.
//   Triggers:  kinematic trigger boxes moved by game code every frame past a static line, as
//              the competition's enemies are (the trigger test and the teleports).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "scenes/kit/kit.h"

namespace {

using namespace zalvoria;

// Bodies 40 across, 60 apart, from (100, 120).
constexpr kit::Grid kBodies{{80, 100}, {40, 40}, {20, 20}};

void Wall(World& world, Vec2 at, Vec2 size) {
    GameObject& o = kit::Place(world, nullptr, "wall", at, size);
    o.AddComponent<BoxCollider2D>();
}

// A 1000 x 1800 box on the canvas, `count` bodies in a grid inside it.
void FillBox(World& world, int count, bool bouncing) {
    Wall(world, {540, 60}, {1040, 40});
    Wall(world, {540, 1880}, {1040, 40});
    Wall(world, {20, 960}, {40, 1860});
    Wall(world, {1060, 960}, {40, 1860});
    auto elastic = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.0f, 1.0f});
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> speed(-400.0f, 400.0f);
    for (int i = 0; i < count; ++i) {
        GameObject& o =
            kit::Place(world, nullptr, "body", kBodies.At(i % 15, i / 15), kBodies.cell);
        auto& body = o.AddComponent<Rigidbody2D>();
        if (i % 2) {
            o.AddComponent<CircleCollider2D>();
        } else {
            o.AddComponent<BoxCollider2D>();
        }
        if (bouncing) {
            body.gravityScale = 0;
            body.linearDrag = body.angularDrag = 0;
            body.sharedMaterial = elastic;
            body.SetVelocity({speed(draw), speed(draw)});
        }
    }
}

void Bouncing(benchmark::State& state) {
    Engine engine;
    PhysicsWorld2D physics(engine);
    FillBox(engine.world(), int(state.range(0)), true);
    physics.Step(Engine::kFrame);
    for (auto _ : state) {
        physics.Step(Engine::kFrame);
    }
    state.counters["bodies"] = double(physics.bodyCount());
}
BENCHMARK(Bouncing)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void Pile(benchmark::State& state) {
    Engine engine;
    PhysicsWorld2D physics(engine);
    FillBox(engine.world(), int(state.range(0)), false);
    for (int i = 0; i < 600; ++i) {
        physics.Step(Engine::kFrame);
    }
    for (auto _ : state) {
        physics.Step(Engine::kFrame);
    }
    state.counters["bodies"] = double(physics.bodyCount());
}
BENCHMARK(Pile)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void Triggers(benchmark::State& state) {
    Engine engine;
    PhysicsWorld2D physics(engine);
    World& world = engine.world();
    GameObject& line = kit::Place(world, nullptr, "line", {540, 1500}, {1080, 20});
    line.tag = "Destroyer";
    line.AddComponent<BoxCollider2D>();
    std::vector<GameObject*> movers;
    for (int i = 0; i < state.range(0); ++i) {
        // Spaced as a wave comes down: rows apart, the lowest row on the line.
        GameObject& o =
            kit::Place(world, nullptr, "enemy",
                       {40.0f + 50.0f * float(i % 20), 1500.0f - 150.0f * float(i / 20)}, {40, 40});
        o.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::kinematicBody;
        o.AddComponent<BoxCollider2D>().isTrigger = true;
        movers.push_back(&o);
    }
    physics.Step(Engine::kFrame);
    float dy = 1.0f;
    for (auto _ : state) {
        for (GameObject* o : movers) {
            o->localPosition.y += dy;
        }
        dy = -dy;  // back and forth across the line
        physics.Step(Engine::kFrame);
    }
    state.counters["bodies"] = double(physics.bodyCount());
}
BENCHMARK(Triggers)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
