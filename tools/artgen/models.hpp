// Every model the generator writes, grouped by kind. Each ModelDef's root name is its file
// name: content/models/<name>.glb.
#pragma once

#include <vector>

#include "model.hpp"

namespace artgen {

std::vector<ModelDef> player_vehicles();  // golf_cart, pizza_scooter, city_taxi, vip_limousine
std::vector<ModelDef> traffic_cars();     // traffic_sedan, traffic_hatch, traffic_van, traffic_suv
std::vector<ModelDef> figures();          // passenger_*, pedestrian_*, driver
std::vector<ModelDef> city_blocks();      // block_*, landmarks, construction site
std::vector<ModelDef> streets();          // road pieces, sidewalks, ground, water, walls
std::vector<ModelDef> props();            // trees, lights, benches, bins, hydrants, cones
std::vector<ModelDef> zones();            // zone rings, beacons and icons

}  // namespace artgen
