// The common base of the two kinds of properties record: mesh properties
// (type 1) and animated-mesh properties (type 0). Records are always used
// through their own class; the base only lets both be deleted alike.
#pragma once

class CProperties {
public:
    static constexpr int kMeshProperties = 1;
    static constexpr int kAnimatedMeshProperties = 0;

    virtual ~CProperties() = default;
    virtual int GetPropertiesType() = 0;
};
