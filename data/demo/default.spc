<?xml version="1.0" encoding="Windows-1252"?>
<ProfileCurve AutoSmoothPasses="3" PointValues="0,0.05,0.1,0.195489,0.285714,0.451128,0.691729,0.842105,0.947368,1"/>
