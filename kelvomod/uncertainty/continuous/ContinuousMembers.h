#pragma once
// The member rows of continuous distribution functions that other entries
// draw with: an alternate-parameter entry builds its family's class, draws,
// sums and registers the kind as the family's plain function does.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

namespace kelvo::continuous_member {

const DistributionMember& betaGeneral();
const DistributionMember& cauchy();
const DistributionMember& chiSquare();
const DistributionMember& erf();
const DistributionMember& exponential();
const DistributionMember& fatigueLife();
const DistributionMember& frechet();
const DistributionMember& gamma();
const DistributionMember& hypSecant();
const DistributionMember& invNormal();
const DistributionMember& laplace();
const DistributionMember& levy();
const DistributionMember& logistic();
const DistributionMember& logLogistic();
const DistributionMember& logNormal();
const DistributionMember& maxExtreme();
const DistributionMember& minExtreme();
const DistributionMember& normal();
const DistributionMember& pareto();
const DistributionMember& pareto2();
const DistributionMember& pearson5();
const DistributionMember& pearson6();
const DistributionMember& pert();
const DistributionMember& rayleigh();
const DistributionMember& student();
const DistributionMember& triangular();
const DistributionMember& uniform();
const DistributionMember& weibull();

}  // namespace kelvo::continuous_member
