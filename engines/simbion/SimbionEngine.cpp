/*
 * Runs entities through the steps of behaviours loaded from a project file, journalling the calls
 * as they come in. Initialize has to succeed before MakeEntity hands out ids; SetBehavior then
 * points an entity at a behaviour held inside m_project, and Update walks the entities in order of
 * id. Advance picks an entity's next steps and RunStep turns them into callbacks or a wait. An
 * entity's id is its index in m_entities, which is emptied by Terminate alone, so ids hold until
 * then and start again at 0 afterwards.
 */
#include "SimbionEngine.h"

#include "SimbionJournal.h"

#include <cstdio>

CSimbionEngine& CSimbionEngine::Get()
{
    static CSimbionEngine engine;
    return engine;
}

int CSimbionEngine::Initialize(CSimbionCallbacks* pCallbacks, const ENGINECONFIG* pConfig)
{
    // Comes before the journal line, which reads through pConfig.
    if (!pCallbacks || !pConfig)
        return kBadArguments;
    const ENGINELIMITS& l = pConfig->limits;
    CSimbionJournal::Write("AI_Initialize project=%s entities=%d pools=%d,%d,%d,%d,%d,%d,%d,%d blackboard=%d "
                           "queue=%d update_ms=%g freq=%d priority=%d depth=%d packages=%d log=%d flags=%d "
                           "logfile=\"%s\" debug=%d lines=%d profile=%d trace=%d",
                           pConfig->pszProjectFile ? pConfig->pszProjectFile : "(null)", pConfig->nMaxEntities,
                           l.anPoolSize[0], l.anPoolSize[1], l.anPoolSize[2], l.anPoolSize[3], l.anPoolSize[4],
                           l.anPoolSize[5], l.anPoolSize[6], l.anPoolSize[7], l.nMaxBlackboardEntries,
                           l.nMessageQueueSize, double(l.fMaxUpdateMilliseconds), l.nDefaultUpdateFreq,
                           l.nDefaultPriority, l.nMaxBehaviorDepth, l.nMaxPackages, pConfig->nLogLevel,
                           pConfig->nFlags, pConfig->pszLogFile ? pConfig->pszLogFile : "(null)",
                           pConfig->bDebugOutput, pConfig->nMaxLogLines, pConfig->bProfile, pConfig->bTrace);
    // Tested after journalling, so a refused second start still leaves its line, and before
    // LoadFile, because live entities point into the loaded project.
    if (m_bRunning)
        return kAlreadyRunning;
    std::string error;
    if (!m_project.LoadFile(pConfig->pszProjectFile, &error)) {
        CSimbionJournal::Write("project: %s", error.c_str());
        // The program only learns that the start failed: the reason goes
        // where whoever runs it can read it.
        std::fprintf(stderr, "Simbion: %s: %s\n", pConfig->pszProjectFile ? pConfig->pszProjectFile : "", error.c_str());
        return kProjectUnreadable;
    }
    // Kept but not owned: the object must outlive the run, as RunStep calls through it.
    m_pCallbacks = pCallbacks;
    // Text in our parameter values comes from the program's allocator.
    AI_Param::SetCallbacks(pCallbacks);
    m_nMaxEntities = pConfig->nMaxEntities;
    m_bRunning = true;
    return 0;
}

int CSimbionEngine::Terminate()
{
    CSimbionJournal::Write("AI_Terminate");
    // Entities go first, since their pBehavior points into the project replaced next.
    m_entities.clear();
    m_project = CSimbionProject();
    m_bRunning = false;
    return 0;
}

int32_t CSimbionEngine::MakeEntity(const char* pszName)
{
    int32_t id = -1;
#if !defined(SIMBION_MAKE_ENTITY_FAILS)
    if (m_bRunning && pszName && *pszName && int(m_entities.size()) < m_nMaxEntities) {
        // A new entity counts as finished, so Advance leaves its null pBehavior alone until
        // SetBehavior is called.
        m_entities.push_back({pszName});
        id = int32_t(m_entities.size() - 1);
    }
#endif
    CSimbionJournal::Write("AI_MakeEntity %s -> %d", pszName ? pszName : "(null)", id);
    return id;
}

int CSimbionEngine::SetBehavior(int32_t nEntity, const char* pszBehavior)
{
    Entity* entity = Find(nEntity);
    const SimbionBehavior* behavior = m_project.Find(pszBehavior);
    // An unknown entity takes precedence over an unknown behaviour; on either, the entity keeps
    // what it was running.
    const int result = !entity ? kUnknownEntity : !behavior ? kUnknownBehavior : 0;
    CSimbionJournal::Write("AI_SetBehavior %d %s -> %d", nEntity, pszBehavior ? pszBehavior : "(null)", result);
    if (result != 0)
        return result;
    // Setting a behaviour starts it from its first step and drops any wait left over, even if it
    // is the one already running.
    entity->pBehavior = behavior;
    entity->nextStep = 0;
    entity->nWaiting = 0;
    entity->bFinished = false;
    return 0;
}

int CSimbionEngine::SetUpdateFreq(int32_t nEntity, int32_t nUpdateFreq)
{
    CSimbionJournal::Write("AI_SetUpdateFreq %d %d", nUpdateFreq, nEntity);
    Entity* entity = Find(nEntity);
    if (!entity)
        return kUnknownEntity;
    entity->nUpdateFreq = nUpdateFreq;
    return 0;
}

bool CSimbionEngine::IsFinished(int32_t nEntity) const
{
    // An unknown id gives false, while an entity that never had a behaviour gives true.
    const bool finished = nEntity >= 0 && size_t(nEntity) < m_entities.size() && m_entities[size_t(nEntity)].bFinished;
    CSimbionJournal::Write("AI_IsEntityFinished %d -> %d", nEntity, finished ? 1 : 0);
    return finished;
}

int CSimbionEngine::Update()
{
    CSimbionJournal::Write("AI_Update");
    if (!m_bRunning)
        return kNotOffered;
    // The size is read afresh on each pass, so entities made by a callback are reached in this
    // same update.
    for (size_t i = 0; i < m_entities.size(); ++i)
        Advance(int32_t(i));
    return 0;
}

void CSimbionEngine::Advance(int32_t nEntity)
{
    // Indexed, not held: a callback may make entities.
    if (m_entities[size_t(nEntity)].nWaiting > 0) {
        // A wait of 2 met in update 1 is counted down in updates 2 and 3, and the next step runs
        // in update 4.
        --m_entities[size_t(nEntity)].nWaiting;
        return;
    }
    while (!m_entities[size_t(nEntity)].bFinished) {
        Entity& entity = m_entities[size_t(nEntity)];
        if (entity.nextStep >= entity.pBehavior->steps.size()) {
            entity.bFinished = true;
            return;
        }
        // nextStep moves on before the step runs, so a SetBehavior made from the callback keeps
        // its reset to 0 and the loop goes on with the new behaviour.
        const SimbionStep step = entity.pBehavior->steps[entity.nextStep++];
        RunStep(nEntity, step);
        if (step.kind == SimbionStep::kWait)
            return;
    }
}

void CSimbionEngine::RunStep(int32_t nEntity, const SimbionStep& step)
{
    switch (step.kind) {
    case SimbionStep::kAction: {
        CSimbionJournal::Write("action %d %s", step.nValue, step.strText.c_str());
        AI_ParamList params(1);
        params[0].SetString(step.strText.c_str());
        m_pCallbacks->OnAction(step.nValue, nEntity, params);
        break;
    }
    case SimbionStep::kPredicate: {
        // The answer is journalled and has no effect on which step comes next.
        const AI_Param answer = m_pCallbacks->OnPredicate(step.nValue, nEntity, AI_ParamList());
        if (answer.GetType() == kAI_Integer)
            CSimbionJournal::Write("predicate %d -> %d", step.nValue, answer.GetInteger());
        else
            CSimbionJournal::Write("predicate %d -> type %d", step.nValue, int(answer.GetType()));
        break;
    }
    case SimbionStep::kWait:
        m_entities[size_t(nEntity)].nWaiting = step.nValue;
        break;
    }
}

CSimbionEngine::Entity* CSimbionEngine::Find(int32_t nEntity)
{
    if (!m_bRunning || nEntity < 0 || size_t(nEntity) >= m_entities.size())
        return nullptr;
    // Good until the next MakeEntity, which may move the vector's storage.
    return &m_entities[size_t(nEntity)];
}
