// The stand-in behaviour engine: entities running behaviours of a project
// file, one step at a time, and calling the program back for actions and
// predicates. Every update advances each entity until it waits or its
// behaviour ends.
#pragma once

#include "SimbionProject.h"

#include "simbion/Simbion.h"

#include <string>
#include <vector>

class CSimbionEngine {
public:
    // AI_Initialize's results besides 0.
    static constexpr int kBadArguments = 1;
    static constexpr int kProjectUnreadable = 2;
    static constexpr int kAlreadyRunning = 3;
    // Results of the entry points this engine does not offer.
    static constexpr int kNotOffered = -1;
    static constexpr int kUnknownBehavior = 2;
    static constexpr int kUnknownEntity = 5;

    static CSimbionEngine& Get();

    int Initialize(CSimbionCallbacks* pCallbacks, const ENGINECONFIG* pConfig);
    int Terminate();
    // -1 when not running, unnamed or full.
    int32_t MakeEntity(const char* pszName);
    int SetBehavior(int32_t nEntity, const char* pszBehavior);
    int SetUpdateFreq(int32_t nEntity, int32_t nUpdateFreq);
    bool IsFinished(int32_t nEntity) const;
    int Update();

private:
    struct Entity {
        std::string strName;
        const SimbionBehavior* pBehavior = nullptr;
        size_t nextStep = 0;
        int nWaiting = 0;
        int32_t nUpdateFreq = 0;
        bool bFinished = true;
    };

    void Advance(int32_t nEntity);
    void RunStep(int32_t nEntity, const SimbionStep& step);
    Entity* Find(int32_t nEntity);

    bool m_bRunning = false;
    CSimbionCallbacks* m_pCallbacks = nullptr;
    int m_nMaxEntities = 0;
    CSimbionProject m_project;
    std::vector<Entity> m_entities;
};
