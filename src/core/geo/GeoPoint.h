#pragma once

// A position on the globe in degrees (WGS 84 as the tile services use it).
struct GeoPoint {
    double latitude = 0.0;
    double longitude = 0.0;
};
