// The cost of one fixed physics step in a city-sized level: 500 static buildings, 12 zones,
// 40 traffic cars with trigger volumes moved by code every step, and the player's vehicle
// driving. Goal: at most 200 microseconds per step (50 steps a second leave the frame time to
// the game).

#include <benchmark/benchmark.h>

#include "engine/collider.hpp"
#include "engine/physics_world.hpp"
#include "engine/rigidbody.hpp"

namespace {

using namespace engine;

void PhysicsStepInACity(benchmark::State& state) {
    Runtime rt(RunConfig{});
    World& world = rt.world();
    for (int i = 0; i < 500; ++i) {
        Object& b = world.create_object("Building");
        b.transform().set_position({(i % 25) * 12.0f, 0, (i / 25) * 12.0f});
        b.add_component<BoxCollider>().size = {8, 8};
    }
    for (int i = 0; i < 12; ++i) {
        Object& z = world.create_object("Zone");
        z.transform().set_position({6 + i * 24.0f, 0, 6});
        auto& box = z.add_component<BoxCollider>();
        box.size = {4, 6};
        box.is_trigger = true;
    }
    std::vector<Object*> traffic;
    for (int i = 0; i < 40; ++i) {
        Object& car = world.create_object("Traffic");
        car.transform().set_position({6, 0, i * 6.0f});
        auto& volume = car.add_component<BoxCollider>();
        volume.size = {3, 6};
        volume.is_trigger = true;
        traffic.push_back(&car);
    }
    Object& vehicle = world.create_object("Vehicle");
    vehicle.transform().set_position({6, 0, -10});
    auto& rb = vehicle.add_component<Rigidbody>();
    vehicle.add_component<BoxCollider>().size = {1.8f, 3.6f};
    PhysicsStepper& physics = *rt.physics();
    physics.step(0.02);
    for (auto _ : state) {
        for (Object* car : traffic) car->transform().translate({0.1f, 0, 0});
        rb.set_velocity({0, 0, 10});
        physics.step(0.02);
    }
}
BENCHMARK(PhysicsStepInACity)->Unit(benchmark::kMicrosecond);

}  // namespace
